#pragma once
// Base of the game's views: scene components that join one of the two
// contexts when they are created, receive their injected members from it,
// subscribe to their signals once they have joined (AddListeners), and
// unsubscribe and leave the context they joined when destroyed
// (RemoveListeners).
//
//   class ScoreLabel final : public engine::CopyableComponent<ScoreLabel, GameView> {
//       void Inject(ioc::Injector& in) override { GameView::Inject(in); in.Into(scoreChanged); }
//       void AddListeners() override { scoreChanged->AddListener(this, &ScoreLabel::OnScore); }
//       void RemoveListeners() override { scoreChanged->RemoveListener(this, &ScoreLabel::OnScore); }
//       ...
//   };
//
// A view joins the game context (held by the IoC root's "GameRoot" object),
// a MainView the main context. When neither can be reached at creation (no
// kernel yet), the view's own framework steps try again: at creation and at
// start it joins the context of the nearest context holder above it in the
// scene tree, and at start, failing that, the first context (when it
// requires one). OnRegister runs once, when the view has joined.
#include <cstdint>
#include <memory>
#include <string>

#include "data/gamestate/GameStateModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Component.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/ioc/View.h"

namespace Zintar {

class GameView : public engine::Component, public ioc::View {
public:
    // The context a view joins.
    enum class ViewType : std::int32_t {
        GameView = 0,  // the game context
        MainView = 1,  // the main context
    };

    ~GameView() override = default;

    // Injected; the base reads none of them.
    std::shared_ptr<StartSignal> startSignal;
    std::shared_ptr<StartSceneSignal> sceneStartSignal;
    std::shared_ptr<GameStateModel> gameStateModel;
    // Subclasses log through it under Tag.
    std::shared_ptr<engine::ILogger> logger;

    // The framework view's flags. A view that requires a context and finds
    // none at start logs an error; one that registers automatically tries the
    // context holders above it at creation and at start.
    bool requiresContext = true;
    bool autoRegisterWithContext = true;
    bool registeredWithContext() const { return IsRegisteredWithContext(); }

    // Lists the injected members; a subclass calls GameView::Inject first.
    void Inject(ioc::Injector& in) override;

    const std::string& Tag() const { return tag_; }
    void Tag(std::string tag) { tag_ = std::move(tag); }

protected:
    GameView() = default;
    // A copy (Instantiate) is a new view: not joined, not yet registered, nothing injected.
    GameView(const GameView& other);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

    virtual void RegisterView();
    virtual void OnStartGame() {}
    virtual void OnStartScene() {}
    // AddListeners, then SetTag. Runs at most once per view.
    virtual void OnRegister();
    // Tag = the most derived class's name without namespace.
    virtual void SetTag();
    // Leaves the context this view joined, then RemoveListeners.
    virtual void OnUnRegister();
    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
    // Joins the context of that type, when the kernel and the IoC root can give it.
    void RegisterWithContextType(ViewType viewType);

private:
    // The framework view's own steps.
    void FrameworkCreate();
    void FrameworkStart();
    void FrameworkDestroy();
    // Joins the context of the nearest holder above; at the final try, the first context.
    void BubbleToContext(bool finalTry);
    void FireRegisterOnce();

    bool registerFired_ = false;
    std::string tag_;
};

}  // namespace Zintar
