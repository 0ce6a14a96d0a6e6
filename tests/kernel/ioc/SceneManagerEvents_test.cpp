// The scene-manager event bridge, created by the start-up: level loads, the
// first scene, pause and quit become signals and breadcrumbs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IocFixture.h"
#include "platform/engine/Debug.h"
#include "presentation/sceneevents/OnSceneUnloadCrashTools.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "contracts/presentation/SceneSignals.h"

namespace Zintar::testing {

namespace {

// Sends engine events into a fully started game and checks the signals, breadcrumbs and scene
// objects that come out. Scenes and templates are registered before RunStartUp(), because the
// start-up creates the bridge that uses them. Listeners and the log capture are attached
// afterwards, so they see just the events the test sends. Level loads come in two forms: a bare
// SendLevelLoaded notice, and a real LoadScene that also closes the level before it.
class SceneManagerEventsTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The first-scene command sends its loadingTime event on Android but not on the desktop
        // player, and one test below counts that event.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::SceneManager::AddScene("Corridor");
        engine::SceneManager::AddScene("Map");
    }
};

TEST_F(SceneManagerEventsTest, EveryLevelLoadLeavesABreadcrumbAndASignal) {
    // The empty builder gives the copies no behaviour. Their name is enough, since the count below
    // looks for "CrashCrumbs(Clone)".
    engine::Resources::AddTemplate("Debug/OnSceneUnloadCrashToolsImpl", "CrashCrumbs", [](engine::SceneObject&) {});
    RunStartUp();
    std::vector<std::string> loaded;
    MainBinder().GetInstance<SceneLoadedSignal>()->AddListener([&](const std::string& name) { loaded.push_back(name); });
    engine::LogCapture log;

    // This reports a level by its build index without replacing the current scene. The copy made
    // for "Corridor" therefore stays when "Map" is reported, which is why two copies are found at
    // the end.
    engine::Engine::Instance().SendLevelLoaded(engine::SceneManager::GetBuildIndexByName("Corridor"));
    engine::Engine::Instance().SendLevelLoaded(engine::SceneManager::GetBuildIndexByName("Map"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"Corridor", "Map"}));
    // The SDK's crash tools get them (here the SDK did not start: no native side).
    EXPECT_TRUE(log.Contains("Crumb was not sent: On scene loaded: Corridor"));
    EXPECT_TRUE(log.Contains("Crumb was not sent: On scene loaded: Map"));
    std::size_t copies = 0;
    for (auto* object : engine::AllSceneObjects()) copies += object->name() == "CrashCrumbs(Clone)" ? 1 : 0;
    EXPECT_EQ(copies, 2u);
}

// The shipped "Debug/OnSceneUnloadCrashToolsImpl" template: each loaded level
// holds one copy, whose end with its level names that level, once.
TEST_F(SceneManagerEventsTest, EachLevelsCopyMarksItsClosingWithTheLevelsName) {
    // Each level creates an object of its own, such as "HallFloor", so LoadScene has something to
    // build and later to close.
    for (const char* level : {"Hall", "Yard"})
        engine::SceneManager::AddScene(level, [level] { engine::SceneObject::Create(std::string(level) + "Floor"); });
    RunStartUp();
    engine::LogCapture log;

    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    // Hall is the first level to hold a copy, and it is still open, so nothing has been marked as
    // closing yet.
    EXPECT_EQ(log.Count("On scene closing:"), 0u);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Yard"));
    EXPECT_EQ(log.Count("Crumb was not sent: On scene closing: Hall"), 1u);
    EXPECT_EQ(log.Count("On scene closing: Yard"), 0u);
    std::size_t copies = 0;
    // The template object carries the component too and is left out by its name, so that only
    // copies count. One remains after two loads, because Hall's copy ended with Hall.
    for (auto* object : engine::AllSceneObjects())
        copies += object->GetComponent<OnSceneUnloadCrashTools>() && object->name() != "OnSceneUnloadCrashToolsImpl";
    EXPECT_EQ(copies, 1u);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    EXPECT_EQ(log.Count("Crumb was not sent: On scene closing: Yard"), 1u);
    // Hall and Yard have closed once each. The second Hall is open and adds nothing.
    EXPECT_EQ(log.Count("On scene closing:"), 2u);
}

TEST_F(SceneManagerEventsTest, OnlyTheFirstSceneRunsTheFirstSceneCommand) {
    RunStartUp();
    std::vector<std::string> first;
    MainBinder().GetInstance<FirstSceneLoadedSignal>()->AddListener(
        [&](const std::string& name) { first.push_back(name); });
    engine::LogCapture log;

    // The engine's scene manager never reports a load; a serving one calls this handler.
    auto bridge = MainBinder().GetInstance<SceneManagerEvents>();
    bridge->OnFirstSceneLoaded("Corridor");
    // The second call must have no effect: the signal, the breadcrumb, the command's line and the
    // analytics event are all counted after it and stay at one.
    bridge->OnFirstSceneLoaded("Map");
    EXPECT_EQ(first, (std::vector<std::string>{"Corridor"}));
    EXPECT_EQ(log.Count("Crumb was not sent: On FIRST scene loaded: Corridor"), 1u);
    EXPECT_EQ(log.Count("FirstSceneLoadedCommand - Scene name :"), 1u);
    // The analytics service is bound and reaches the SDK's, which has no native side here to send it.
    EXPECT_EQ(log.Count("Event was not sent: loadingTime -> "), 1u);
}

TEST_F(SceneManagerEventsTest, PauseAndQuitBecomeSignals) {
    RunStartUp();
    int paused = 0;
    int quit = 0;
    MainBinder().GetInstance<GamePausedSignal>()->AddListener([&] { ++paused; });
    MainBinder().GetInstance<GameQuitSignal>()->AddListener([&] { ++quit; });

    engine::Engine::Instance().SendApplicationPause(true);
    // Coming back from a pause must not raise GamePausedSignal again, so the count stays at one
    // after both calls.
    engine::Engine::Instance().SendApplicationPause(false);
    engine::Engine::Instance().SendApplicationQuit();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(quit, 1);
}

TEST_F(SceneManagerEventsTest, TheRootCanTurnTheKernelsEventsIntoSignalsToo) {
    RunStartUp();
    std::vector<float> resumed;
    int lost = 0;
    MainBinder().GetInstance<GameResumedSignal>()->AddListener([&](float seconds) { resumed.push_back(seconds); });
    MainBinder().GetInstance<FocusLostSignal>()->AddListener([&] { ++lost; });
    // The kernel's events reach the resumed and focus signals after this call, which needs the
    // root that RunStartUp() has made.
    Root()->HookupApplicationEvents();

    engine::Engine::Instance().SendApplicationPause(true);
    engine::Engine::Instance().SendApplicationPause(false);
    engine::Engine::Instance().SendApplicationFocus(false);
    // One pause and one return make one resume. The seconds passed along are left unchecked and
    // only the number of signals counts.
    EXPECT_EQ(resumed.size(), 1u);
    EXPECT_EQ(lost, 1);
}

}  // namespace
}  // namespace Zintar::testing
