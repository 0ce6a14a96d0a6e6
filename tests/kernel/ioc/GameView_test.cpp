// Views join their context at creation, are injected, subscribe once, and
// leave the context they joined when destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "IocFixture.h"
#include "kernel/ioc/GameCommand.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

// Checks when views join a context and when they leave it, using small view types that count their
// subscriptions and add up the pings they hear. Most tests finish the start-up, put a view on a
// new scene object and read its context, injected members and counters. The ping signal is bound
// across contexts, so game views and main views receive the same object. Two tests create a view
// before the modules have started or with no kernel, to show that it stays unregistered. The last
// one covers the tag of a command.
struct Ping final : ioc::Signal<int> {};

// Counts its steps and the pings it hears.
template <class Base>
class Counting : public Base {
public:
    void Inject(ioc::Injector& in) override {
        // The base has members of its own to fill, such as the start signal and the logger;
        // without this call they would stay unset.
        Base::Inject(in);
        in.Into(ping);
    }
    void AddListeners() override {
        ++added;
        // Needs Inject to have run, since ping is null until then.
        ping->AddListener(this, &Counting::OnPing);
    }
    void RemoveListeners() override {
        ++removed;
        // Must name the same object and method as AddListeners, or the signal would keep a
        // listener for a view that is gone.
        ping->RemoveListener(this, &Counting::OnPing);
    }
    // Adding up values exposes a double subscription: one Dispatch(2) gives 2 with a single
    // listener and 4 with two.
    void OnPing(int value) { heard += value; }

    std::shared_ptr<Ping> ping;
    int added = 0;
    int removed = 0;
    int heard = 0;
};
class ScoreLabel final : public Counting<GameView> {};
// A view that templates may carry (Instantiate copies it).
class PopupView final : public engine::CopyableComponent<PopupView, Counting<GameView>> {};
struct Unbound final : ioc::Signal<> {};
// Asks for a signal that the fixture's table does not bind, so its injection cannot be completed.
class NeedsUnbound final : public GameView {
public:
    void Inject(ioc::Injector& in) override {
        GameView::Inject(in);
        in.Into(unbound);
    }
    std::shared_ptr<Unbound> unbound;
};
class EnergyCounter final : public Counting<MainView> {};

class GameViewTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The views' own signal, shared by both contexts.
        MainContextBindings::Install([this](MainContext& context) {
            StartupBindings::BindMain(context, {.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
            // Cross-context is needed because views of both contexts inject this signal, and the
            // singleton lets two views share one instance.
            context.injectionBinder().Bind<Ping>().ToSingleton().CrossContext();
        });
    }

    template <class V>
    V* Make(const char* name = "View") {
        // Joining happens within AddComponent, so callers can read the context and counters of the
        // result without stepping a frame.
        return engine::SceneObject::Create(name)->AddComponent<V>();
    }
    // Usable once the modules have started; before that GameRoot() is null and this would
    // dereference it.
    ioc::Context* GameContext() const { return Root()->GameRoot()->gameContext(); }
};

TEST_F(GameViewTest, AGameViewJoinsTheGameContextSubscribesOnceAndLeavesWhenDestroyed) {
    RunStartUp();
    // Counted relative to this value, so views already in the context do not matter.
    const std::size_t before = GameContext()->ViewCount();
    auto* view = Make<ScoreLabel>();

    EXPECT_EQ(view->JoinedContext(), GameContext());
    EXPECT_EQ(GameContext()->ViewCount(), before + 1);
    EXPECT_EQ(view->Tag(), "ScoreLabel");
    // The game context's own start signal, the shared model and logger.
    EXPECT_EQ(view->startSignal, GameBinder().GetInstance<StartSignal>());
    EXPECT_NE(view->startSignal, MainBinder().GetInstance<StartSignal>());
    EXPECT_EQ(view->gameStateModel, MainBinder().GetInstance<GameStateModel>());
    EXPECT_NE(view->logger, nullptr);

    Frame();  // its start step finds it registered already
    EXPECT_EQ(view->added, 1);
    view->ping->Dispatch(2);
    EXPECT_EQ(view->heard, 2);

    // Holds the signal beyond the view's life, so its listener count can still be read after the
    // destruction.
    auto ping = view->ping;
    engine::Destroy(&view->sceneObject());
    Frame();
    EXPECT_EQ(GameContext()->ViewCount(), before);
    EXPECT_EQ(ping->ListenerCount(), 0u);
}

TEST_F(GameViewTest, AMainViewJoinsTheMainContextAlsoInASceneLoadedLater) {
    RunStartUp();
    engine::SceneManager::AddScene("Map", [] {
        engine::SceneObject::Create("Counter")->AddComponent<EnergyCounter>();
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Map"));
    Frame();
    Frame();
    auto* view = engine::FindObjectOfType<EnergyCounter>();
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->JoinedContext(), Root()->MainContext());
    EXPECT_EQ(view->startSignal, MainBinder().GetInstance<StartSignal>());
    EXPECT_EQ(view->added, 1);

    const std::size_t joined = Root()->MainContext()->ViewCount();
    // The immediate form takes effect within the call, so the count is compared without another
    // frame.
    engine::DestroyImmediate(&view->sceneObject());
    EXPECT_EQ(Root()->MainContext()->ViewCount(), joined - 1);
}

TEST_F(GameViewTest, AViewMadeBeforeTheGameRootExistsIsNotRegisteredAndSaysWhy) {
    engine::LogCapture log;
    // StartKernel begins the start-up routine without stepping frames, which leaves the gap this
    // test needs between kernel and game root.
    StartKernel();
    // The kernel exists, its modules have not started yet.
    ASSERT_EQ(Root()->GameRoot(), nullptr);
    auto* early = Make<ScoreLabel>("Early");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Error loading game context, Game Root (the bootstrap) is null"));
    EXPECT_FALSE(early->IsRegisteredWithContext());

    bool done = false;
    GameApplication::SubscribeInitDone([&done] { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    // The start-up has now finished, yet the early view is not picked up afterwards: registration
    // is not tried again for it.
    EXPECT_FALSE(early->IsRegisteredWithContext());
    EXPECT_EQ(early->added, 0);
    EXPECT_EQ(early->Tag(), "");
}

TEST_F(GameViewTest, WithoutAKernelAViewStaysOutOfEveryContext) {
    engine::LogCapture log;
    auto* view = Make<ScoreLabel>();
    EXPECT_FALSE(view->IsRegisteredWithContext());
    // Having no kernel is a quiet case, unlike a kernel whose game root is still missing, which
    // logs this error.
    EXPECT_FALSE(log.Contains("Error loading game context"));
    Frame();
    EXPECT_FALSE(view->IsRegisteredWithContext());
    EXPECT_EQ(view->added, 0);
}

TEST_F(GameViewTest, AViewUnderAContextHolderJoinsItsContextAtStart) {
    RunStartUp();
    // Registration by type is switched off for this view: it finds its context by place.
    class Placed final : public Counting<GameView> {
    protected:
        void RegisterView() override {}
    };
    engine::SceneObject* child = engine::SceneObject::Create("Child", &Root()->transform());
    auto* placed = child->AddComponent<Placed>();
    // A GameView would normally join the game context. Getting the main one shows that the parent
    // decided, because the child sits under the object that carries the IoC root.
    EXPECT_EQ(placed->JoinedContext(), Root()->MainContext());
    EXPECT_EQ(placed->added, 1);
}

TEST_F(GameViewTest, ACopyOfATemplatesViewJoinsOnItsOwnAndTheTemplateStaysOut) {
    RunStartUp();
    engine::Resources::AddTemplate("Popups/Sample", "Sample", [](engine::SceneObject& root) {
        root.AddComponent<PopupView>();
    });
    engine::SceneObject* dormant = engine::Resources::LoadTemplate("Popups/Sample");
    ASSERT_NE(dormant, nullptr);
    // The template's own view must stay out even though the start-up is complete and a context
    // could be joined.
    EXPECT_FALSE(dormant->GetComponent<PopupView>()->IsRegisteredWithContext());

    auto* first = engine::Instantiate(*dormant)->GetComponent<PopupView>();
    auto* second = engine::Instantiate(*dormant)->GetComponent<PopupView>();
    EXPECT_EQ(first->JoinedContext(), GameContext());
    EXPECT_EQ(second->JoinedContext(), GameContext());
    EXPECT_EQ(first->added, 1);
    EXPECT_EQ(second->added, 1);
    EXPECT_EQ(first->ping, second->ping);
    // Asked again after copying, since making the copies must not register their source.
    EXPECT_FALSE(dormant->GetComponent<PopupView>()->IsRegisteredWithContext());
}

TEST_F(GameViewTest, AViewWhoseMembersAreNotBoundSaysWhichAndStaysOut) {
    RunStartUp();
    engine::LogCapture log;
    auto* view = Make<NeedsUnbound>();
    EXPECT_FALSE(view->IsRegisteredWithContext());
    // The message has to contain the missing type's name, so the unbound member can be found from
    // the log.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Unbound"));
}

// Commands log under their class name from the start.
class RecordTagCommand final : public GameCommand {
public:
    void Execute() override { seen = Tag(); }
    // Static because the binder creates the command, leaving the test no object to read the tag
    // from.
    static inline std::string seen;
};
struct RunRecord final : ioc::Signal<> {};

TEST_F(GameViewTest, ACommandsTagIsItsClassName) {
    RunStartUp();
    // The command is bound before the signal is dispatched; the other way round, nothing would run
    // and seen would stay empty.
    Root()->MainContext()->commandBinder().Bind<RunRecord>().To<RecordTagCommand>();
    MainBinder().GetInstance<RunRecord>()->Dispatch();
    EXPECT_EQ(RecordTagCommand::seen, "RecordTagCommand");
}

}  // namespace
}  // namespace Zintar::testing
