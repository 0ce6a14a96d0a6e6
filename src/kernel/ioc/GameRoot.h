#pragma once
// The component on the persistent "GameRoot" object that holds the game context.
#include <memory>

#include "kernel/ioc/IContextView.h"
#include "platform/engine/Component.h"

namespace Zintar {

class GameContext;

class GameRoot final : public engine::Component, public IContextView {
public:
    GameRoot();
    ~GameRoot() override;

    // Creates the game context with this component as its view, marks the
    // object to survive scene loads and places it under `parent`. Once only:
    // a second call is a set-up error (the assertion fails).
    void Init(engine::SceneObject& parent);

    ioc::Context* context() const override;
    GameContext* gameContext() const { return context_.get(); }

    // The framework view's flags (this holder joins no context itself).
    bool requiresContext = false;
    bool registeredWithContext = false;
    bool autoRegisterWithContext = false;

protected:
    // Dispatches the game context's OnDestroySignal, then ends the context.
    void OnDestroyed() override;

private:
    std::unique_ptr<GameContext> context_;
};

}  // namespace Zintar
