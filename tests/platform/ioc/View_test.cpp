/*
 * Checks how a view joins and leaves an IoC context: joining injects it, it belongs to one context
 * at a time, and the tie is cut from either side when the view or the context is destroyed. The
 * fixture builds two contexts that both bind IDep, so the name of the injected dependency tells
 * which context did the injecting. The last test adds the engine and a shared signal, to show that
 * a destroyed scene component is dropped both as a listener and as a view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IocTestTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"

namespace {

using namespace ioc_test;
using ioc::Context;

class DepView : public ioc::View {
public:
    void Inject(ioc::Injector& in) override {
        ioc::View::Inject(in);
        in.Into(dep);
        // Rises once per injection, which tells a repeated join that is ignored from one that
        // injects again.
        ++injections;
    }
    std::shared_ptr<IDep> dep;
    int injections = 0;
};

class Views : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        main = std::make_unique<Context>();
        game = std::make_unique<Context>();
        // This binding is offered across contexts while game binds the same interface for itself;
        // a view in game must still get "B", and only one in main gets "A".
        main->injectionBinder().Bind<IDep>().To<DepA>().ToSingleton().CrossContext();
        game->injectionBinder().Bind<IDep>().To<DepB>();
    }
    std::unique_ptr<Context> main;
    std::unique_ptr<Context> game;
};

TEST_F(Views, AViewJoinsOneContextAndIsInjectedByIt) {
    DepView view;
    EXPECT_FALSE(view.IsRegisteredWithContext());
    game->AddView(view);
    EXPECT_EQ(view.JoinedContext(), game.get());
    EXPECT_EQ(view.dep->Name(), "B") << "the game context's own binding";
    EXPECT_EQ(game->ViewCount(), 1u);

    game->AddView(view);
    EXPECT_EQ(view.injections, 1) << "joining the same context again does nothing";
    // A context refuses a view that another one holds, and cannot remove a view it does not hold;
    // after both attempts the view is still in game.
    EXPECT_THROW(main->AddView(view), ioc::BindingError);
    EXPECT_FALSE(main->RemoveView(view));
    EXPECT_EQ(view.JoinedContext(), game.get());

    view.LeaveContext();
    EXPECT_FALSE(view.IsRegisteredWithContext());
    EXPECT_EQ(game->ViewCount(), 0u);
    main->AddView(view);
    EXPECT_EQ(view.dep->Name(), "A");
}

TEST_F(Views, ADestroyedViewHasLeftItsContext) {
    auto view = std::make_unique<DepView>();
    main->AddView(*view);
    // Copied while the original is joined, so the membership must not travel with the other
    // members: main's count falls to 0 although the copy lives on.
    auto copy = std::make_unique<DepView>(*view);
    EXPECT_FALSE(copy->IsRegisteredWithContext()) << "a copy is a new view";
    view.reset();
    EXPECT_EQ(main->ViewCount(), 0u);
    main->AddView(*copy);
    EXPECT_EQ(main->ViewCount(), 1u);
}

TEST_F(Views, AViewOutlivingItsContextHasNone) {
    DepView view;
    game->AddView(view);
    // The context goes first here, so it has to clear the view's pointer to it, or the view would
    // later leave a context that is gone.
    game.reset();
    EXPECT_EQ(view.JoinedContext(), nullptr);
    view.LeaveContext();  // nothing to leave
    main->AddView(view);
    EXPECT_EQ(view.JoinedContext(), main.get());
}

class NeedsMissingView : public ioc::View {
public:
    void Inject(ioc::Injector& in) override { in.Into(missing); }
    std::shared_ptr<IMissing> missing;
};

TEST_F(Views, AViewWhoseInjectionFailsHasNotJoined) {
    NeedsMissingView view;
    EXPECT_THROW(main->AddView(view), ioc::InjectionError);
    EXPECT_FALSE(view.IsRegisteredWithContext());
    EXPECT_EQ(main->ViewCount(), 0u);
}

struct ScoreChanged final : ioc::Signal<int> {};

// A scene component that is a view: it joins at creation and listens to a signal.
class ScoreView : public engine::Component, public ioc::View {
public:
    ScoreView(Context& context, std::vector<int>& seen) : context_(&context), seen_(&seen) {}
    void Inject(ioc::Injector& in) override { in.Into(scoreChanged); }

protected:
    void OnCreate() override {
        // Must come before AddListener: joining runs Inject, which fills scoreChanged, and until
        // then that pointer is null.
        context_->AddView(*this);
        scoreChanged->AddListener(this, &ScoreView::OnScore);
    }
    // Leaves here and not in the destructor, because a shared pointer can keep the memory long
    // after the component is destroyed.
    void OnDestroyed() override { LeaveContext(); }

private:
    void OnScore(int score) { seen_->push_back(score); }

    Context* context_;
    std::vector<int>* seen_;
    std::shared_ptr<ScoreChanged> scoreChanged;
};

TEST_F(Views, ADestroyedSceneComponentIsNeitherCalledNorHeld) {
    engine::Engine::ResetForTests();
    // One signal is shared by both contexts, so dispatching main's instance reaches a view that
    // was injected by game.
    main->injectionBinder().Bind<ScoreChanged>().ToSingleton().CrossContext();
    auto signal = main->injectionBinder().GetInstance<ScoreChanged>();
    std::vector<int> seen;
    engine::SceneObject* hud = engine::SceneObject::Create("Hud");
    auto* view = hud->AddComponent<ScoreView>(*game, seen);
    EXPECT_EQ(view->JoinedContext(), game.get());

    signal->Dispatch(10);
    // Keeps the memory: the view must be skipped because it reports itself destroyed.
    std::shared_ptr<ScoreView> keep = engine::Ref<ScoreView>(view).Lock();
    engine::DestroyImmediate(view);
    signal->Dispatch(20);
    EXPECT_EQ(seen, (std::vector<int>{10}));
    EXPECT_EQ(game->ViewCount(), 0u);
    EXPECT_EQ(signal->ListenerCount(), 0u);
    engine::Engine::ResetForTests();
}

}  // namespace
