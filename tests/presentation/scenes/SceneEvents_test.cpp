// The bridges between scenes and signals: the start-scene bridge on a
// controller, the scene-change widget, and the scene-manager event bridge
// while the framework's scene manager serves.
#include "SceneTestSupport.h"

#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Context.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "presentation/scenes/SceneIocBridge.h"
#include "presentation/scenes/UIChangeScene.h"
#include "contracts/presentation/SceneSignals.h"
#include "data/gamestate/GameStateModel.h"
#include "contracts/vexa/ICrashTools.h"

namespace scenetest {
namespace {

// Keeps the crumbs in the order they arrive, so a test can compare the whole sequence and not just
// look for single messages.
class RecordingCrashTools final : public Zintar::ICrashTools {
public:
    void AddBreadCrumb(const std::string& crumb) override { crumbs.push_back(crumb); }
    void ClearAllBreadCrumbs() override { crumbs.clear(); }
    std::vector<std::string> crumbs;
};

class SceneEventsTest : public SceneFixture {
protected:
    // The order matters: the engine is reset while the context still exists, so whatever scene
    // objects do on their way down can still reach it. The base fixture cleans up last.
    void TearDown() override {
        engine::Engine::ResetForTests();
        context_.reset();
        SceneFixture::TearDown();
    }
    // The context is created on the first call and the same binder is returned after that. Call it
    // before loading a scene whose views should register, since there is no context until then.
    ioc::InjectionBinder& Binder() {
        if (!context_) context_ = std::make_unique<ioc::Context>();
        return context_->injectionBinder();
    }
    std::unique_ptr<ioc::Context> context_;
};

TEST_F(SceneEventsTest, BridgeDispatchesStartSceneOnceItsControllerHasStarted) {
    auto& binder = Binder();
    binder.Bind<Zintar::StartSignal>().ToSingleton();
    binder.Bind<Zintar::StartSceneSignal>().ToSingleton();
    binder.Bind<Zintar::GameStateModel>().ToSingleton();
    binder.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
    std::vector<std::string> started;
    // The signal is bound as a singleton, so this is the same instance the bridge dispatches on.
    // The listener is attached before the scene loads and so cannot miss the dispatch.
    binder.GetInstance<Zintar::StartSceneSignal>()->AddListener([&](const std::string& s) { started.push_back(s); });
    AddScene("Menu", [](engine::SceneObject& root) { root.AddComponent<Zintar::SceneIocBridge>(); });
    AddScene("Plain");

    engine::SceneManager::LoadScene("Menu");
    auto* bridge = engine::FindObjectOfType<Zintar::SceneIocBridge>();
    ASSERT_NE(bridge, nullptr);
    Step();
    // Registration and dispatch are separate steps: after one frame the bridge is known to the
    // context but has not yet dispatched anything.
    EXPECT_TRUE(bridge->IsRegisteredWithContext());
    EXPECT_TRUE(started.empty());  // the controller's Init waits a frame
    Step();
    EXPECT_EQ(started, (std::vector<std::string>{"Menu"}));
    engine::SceneManager::LoadScene("Plain");
    Step(3);
    // The controller of Plain starts as well, but there is no bridge beside it, so nothing reaches
    // the signal.
    EXPECT_EQ(started, (std::vector<std::string>{"Menu"}));

    // A bridge without a controller says so and dispatches nothing.
    engine::SceneObject::Create("Stray")->AddComponent<Zintar::SceneIocBridge>();
    Step(3);
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Error, "SceneIocBridge on Stray needs a SceneController on its object"));
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(SceneEventsTest, FirstSceneIsReportedOnceAndEveryLevelLoadAlways) {
    for (const char* name : {"Menu", "Game", "Arena"}) AddScene(name);
    // An empty template is enough here, since only the copies made of it are counted, by name, at
    // the end of the test.
    engine::Resources::AddTemplate("Debug/OnSceneUnloadCrashToolsImpl", "Crumbs", [](engine::SceneObject&) {});
    StartKernel([](Zintar::SceneManager::SceneManager&) {});
    auto crash = std::make_shared<RecordingCrashTools>();
    auto& binder = Binder();
    binder.Bind<Zintar::SceneLoadedSignal>().ToSingleton();
    binder.Bind<Zintar::FirstSceneLoadedSignal>().ToSingleton();
    binder.Bind<Zintar::GamePausedSignal>().ToSingleton();
    binder.Bind<Zintar::GameQuitSignal>().ToSingleton();
    binder.Bind<Zintar::ICrashTools>().ToValue(std::static_pointer_cast<Zintar::ICrashTools>(crash));
    binder.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
    binder.Bind<Zintar::SceneManagerEvents>().ToSingleton();
    std::vector<std::string> first, loaded;
    binder.GetInstance<Zintar::FirstSceneLoadedSignal>()->AddListener([&](const std::string& s) { first.push_back(s); });
    binder.GetInstance<Zintar::SceneLoadedSignal>()->AddListener([&](const std::string& s) { loaded.push_back(s); });
    // Nothing else in this test asks for the bridge, so it is requested once to bring it to life.
    // This has to happen before the first switch, or the load of Menu would go unreported.
    binder.GetInstance<Zintar::SceneManagerEvents>();

    manager_->SwitchScene("Menu");
    Step(5);
    manager_->SwitchScene("Game");
    Step(5);
    // Loads past the scene manager are level loads too.
    auto* widget = engine::SceneObject::Create("Button")->AddComponent<Zintar::UIChangeScene>();
    widget->LoadLevel("Arena");
    // The first widget was created in the scene that loading Arena has just replaced, so the next
    // load needs a new one.
    widget = engine::SceneObject::Create("Button")->AddComponent<Zintar::UIChangeScene>();
    widget->LoadLevel(engine::SceneManager::GetBuildIndexByName("Menu"));
    // Both widget loads have taken effect without a step in between, unlike the manager's switches
    // above, which are given five frames each.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(first, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Game", "Arena", "Menu"}));
    // The general crumb comes before the one for the first scene. The second load of Menu adds
    // only the general one, because being first depends on the session and not on the scene's
    // name.
    EXPECT_EQ(crash->crumbs, (std::vector<std::string>{"On scene loaded: Menu", "On FIRST scene loaded: Menu",
                                                       "On scene loaded: Game", "On scene loaded: Arena",
                                                       "On scene loaded: Menu"}));
    std::size_t copies = 0;
    // Four loads have each brought a copy, so finding one shows that the earlier copies went away
    // with their scenes.
    for (auto* object : engine::AllSceneObjects()) copies += object->name() == "Crumbs(Clone)" ? 1 : 0;
    EXPECT_EQ(copies, 1u);  // one per loaded scene, gone with it
}

}  // namespace
}  // namespace scenetest
