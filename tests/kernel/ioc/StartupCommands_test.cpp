// The start-up commands' own rules, each over a full start-up with the
// configuration that decides it: the debug canvas, billing, social start,
// the first-scene report and the scene name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "IocFixture.h"
#include "contracts/analytics/IAnalyticsService.h"
#include "core/services/NullAppInfoService.h"
#include "root/startup/FirstSceneLoadedCommand.h"
#include "root/startup/StartCommand.h"
#include "root/startup/StartSceneCommand.h"
#include "presentation/savegame/SaveGameChecker.h"
#include "contracts/server/SyncSignals.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

// Runs the game's start-up under different stored settings and checks what each setting switches
// on or off. Most tests use this fixture and a full start-up, so content files, parameters and
// preferences must be in place before RunStartUp() reads them. Tests that loop over cases reset
// the engine and the static state and call SetUp again for each case. FirstSceneLoadedTest instead
// binds a single command in a context of its own, with RecordingAnalytics in the place of the
// analytics service.
class StartupCommandsTest : public IocTest {
protected:

    // Shipped files of the test's own, with the framework configuration
    // document "connection" when one is given.
    void UseContent(const nlohmann::json* connection) {
        // Held in a member because the start-up reads the folder long after this method has
        // returned.
        content_ = std::make_unique<zintar::testing::TempDir>("zintar-content");
        const auto folder = content_->path() / "resources" / "Framework" / "Config";
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything reads it. With a null pointer the folder exists but holds no document.
        if (connection) std::ofstream(folder / "connection.json") << connection->dump();
        engine::Application::SetContentPath(content_->path());
    }
    std::unique_ptr<zintar::testing::TempDir> content_;
    void AddDebugCanvasTemplate() {
        // The empty builder is enough, as the tests ask only whether a copy was made and whether
        // it persists.
        engine::Resources::AddTemplate("Debug/DebugCanvas", "DebugCanvas", [](engine::SceneObject&) {});
    }
    // Looks for the name with "(Clone)", which a copy has and the template itself doesn't. Gives
    // null when the start-up made no canvas.
    static engine::SceneObject* DebugCanvas() { return engine::SceneObject::Find("DebugCanvas(Clone)"); }
    // The value is stored as text next to the name of its type, so a switch is passed as "true" or
    // "false" and not as a JSON boolean.
    void SetGeneralParameter(const std::string& id, const std::string& type, const std::string& value) {
        const nlohmann::json row{{"id", id}, {"type", type}, {"value", value}};
        ASSERT_TRUE(db->SaveConfig("general_parameter_config", id, row.dump()));
    }
};

// One row of the canvas table: what is configured, then whether a canvas is expected. The two
// addresses count only when hasConnection is true.
struct CanvasCase {
    const char* name;
    bool hasConnection;
    const char* server;
    const char* serverDev;
    bool debugEnabled;
    bool debugBuild;
    bool created;
};

TEST_F(StartupCommandsTest, TheDebugCanvasRule) {
    const std::vector<CanvasCase> cases{
        {"no connection document: both addresses read N/A", false, "", "", false, false, true},
        {"the development server", true, "https://dev", "https://dev", false, false, true},
        {"another server, debug switch off", true, "https://live", "https://dev", false, true, false},
        {"another server, debug switch on, debug build", true, "https://live", "https://dev", true, true, true},
        {"another server, debug switch on, release build", true, "https://live", "https://dev", true, false, false},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not per loop pass, so each case builds its own
        // fresh start. The old engine and static state go first, then SetUp prepares them again.
        // Without this, a canvas from one case could be found in the next.
        engine::Engine::ResetForTests();
        ResetIocStatics();
        IocTest::SetUp();
        const nlohmann::json connection{{"server", c.server}, {"serverDev", c.serverDev}};
        UseContent(c.hasConnection ? &connection : nullptr);
        // The two switches are set after the reset and before the start-up, which is when the rule
        // is decided.
        WelkSettingsData::Instance().IsDebugEnabled(c.debugEnabled);
        engine::BuildInfo::SetDebugBuild(c.debugBuild);
        AddDebugCanvasTemplate();
        RunStartUp();
        engine::SceneObject* canvas = DebugCanvas();
        EXPECT_EQ(canvas != nullptr, c.created);
        if (canvas) {
            // The canvas has to outlive scene changes, since it is made once, during the start-up.
            EXPECT_TRUE(canvas->isPersistent());
        }
    }
}

TEST_F(StartupCommandsTest, AMissingDebugCanvasTemplateIsReportedAndTheStartUpGoesOn) {
    // Captured from before the start-up, because the warning is written during it.
    engine::LogCapture log;
    RunStartUp();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no debug canvas template at Debug/DebugCanvas"));
    EXPECT_TRUE(kernel->IocServicesInitDone());
}

TEST_F(StartupCommandsTest, BillingStartsUnlessAutoInitBillingIsFalse) {
    struct Case {
        const char* value;  // nullptr: no such parameter
        bool started;
    };
    // A missing parameter acts like "true", so billing is on by default and has to be turned off
    // explicitly.
    for (const Case& c : {Case{nullptr, true}, Case{"true", true}, Case{"false", false}}) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        engine::Engine::ResetForTests();
        ResetIocStatics();
        IocTest::SetUp();
        if (c.value) SetGeneralParameter("AutoInitBilling", "bool", c.value);
        engine::LogCapture log;
        RunStartUp();
        // The shipped "Bindings" row binds the SDK billing.
        EXPECT_EQ(log.Contains("EngineIAPProvider: InitBilling"), c.started);
        // Expected in all three cases: leaving billing out must not take the notification service
        // with it.
        EXPECT_TRUE(log.Contains("Init Notification Service"));
    }
}

TEST_F(StartupCommandsTest, TheSocialServiceStartsOnlyWhenTheStoredChoiceIsOne) {
    struct Case {
        int stored;  // -1: nothing stored
        bool started;
    };
    // The value 2 is there to show that the choice is compared with one and not merely tested for
    // being non-zero. No stored value counts as no consent.
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        engine::Engine::ResetForTests();
        ResetIocStatics();
        // Preferences may still hold a value from an earlier case or test, and the -1 case needs
        // the key to be absent. The case's own value is written after SetUp, before the start-up
        // reads it.
        engine::PlayerPrefs::DeleteKey(StartCommand::SocialAllowedKey);
        IocTest::SetUp();
        if (c.stored >= 0) engine::PlayerPrefs::SetInt(StartCommand::SocialAllowedKey, c.stored);
        engine::LogCapture log;
        RunStartUp();
        EXPECT_EQ(log.Contains("StartCommand socialService.Init"), c.started);
    }
}

// The start command's injection creates the sync overlay: it listens to the
// sync's start and completion from the game's start, before anyone asks for it.
TEST_F(StartupCommandsTest, TheSyncOverlayListensFromTheGamesStart) {
    RunStartUp();
    auto started = MainBinder().GetInstance<ModelSyncStartSignal>();
    auto completed = GameBinder().GetInstance<ModelSyncCompletedSignal>();
    // The two signals are fetched from different binders on purpose: the overlay has to be
    // listening wherever the sync is reported from.
    EXPECT_EQ(started->ListenerCount(), 1u);
    // The overlay's, and the start-up connect step's until the sync completes.
    EXPECT_EQ(completed->ListenerCount(), 2u);
    auto checker = GameBinder().GetInstance<SaveGameChecker>();
    EXPECT_EQ(checker, MainBinder().GetInstance<SaveGameChecker>());
    // Outside the map and the corridor a sync shows no overlay and reloads nothing.
    engine::LogCapture log;
    started->Dispatch();
    EXPECT_EQ(checker->DialogObject(), nullptr);
    // Completing the sync uses up the connect step's one-time listener, so the count falls from
    // two to one and the overlay's listener is what remains. A second sync would still reach the
    // overlay.
    completed->Dispatch();
    EXPECT_FALSE(log.Contains("NullProgressReloadTargets"));
    EXPECT_EQ(completed->ListenerCount(), 1u) << "the connect step listens once";
}

// Records the events it is given.
class RecordingAnalytics final : public IAnalyticsService {
public:
    struct Event {
        std::int64_t targets;
        std::string name;
        AnalyticsParameters parameters;
        bool timed;
    };
    std::int64_t Targets() const override { return 0; }
    void Targets(std::int64_t) override {}
    // The overload with explicit targets is the one recorded, in order of arrival and with its
    // arguments as given.
    void LogEvent(std::int64_t targets, const std::string& name, const AnalyticsParameters& parameters,
                  bool timed) override {
        events.push_back({targets, name, parameters, timed});
    }
    // Drops the event. A command that moved to this overload would leave the list empty, and the
    // check for one event would fail.
    void LogEvent(const std::string&, const AnalyticsParameters&, bool) override {}
    void EndLogEvent(const std::string&, const AnalyticsParameters&) override {}
    void ReportPurchase(const std::string&, const std::string&, const std::string&) override {}
    void ReviveReport(const std::string&, bool, bool, bool, bool, bool, std::int32_t, std::int32_t) override {}
    void LevelReport(const std::string&, bool, bool, bool, std::int32_t) override {}
    void CinemaReport(const std::string&, const std::string&, const std::string&, std::int32_t,
                      const std::string&) override {}
    void CustomReport(const std::string&, const std::string&) override {}
    std::vector<Event> events;
};

// Binds just what FirstSceneLoadedCommand needs, in one context and without a start-up, so the
// recorded events can come from that command alone.
class FirstSceneLoadedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetIocStatics();
        auto& in = context.injectionBinder();
        in.Bind<IAnalyticsService>().ToValue(analytics);
        in.Bind<IAppInfo>().To<NullAppInfoService>();
        in.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        in.Bind<FirstSceneLoadedSignal>().ToSingleton();
        // Once() removes the binding after the first run. That is what keeps the second dispatch,
        // with "Map", from reporting another loading time.
        context.commandBinder().Bind<FirstSceneLoadedSignal>().To<FirstSceneLoadedCommand>().Once();
    }
    void TearDown() override { ResetIocStatics(); }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    ioc::Context context;
};

TEST_F(FirstSceneLoadedTest, TheFirstSceneReportsTheLoadingTimeOnce) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The time is cut to whole seconds, not rounded: 7.9 must be reported as 7, where rounding
    // would give 8.
    engine::Time::AdvanceFrame(7.9f);
    engine::LogCapture log;
    auto signal = context.injectionBinder().GetInstance<FirstSceneLoadedSignal>();
    signal->Dispatch("Corridor");
    signal->Dispatch("Map");

    EXPECT_TRUE(log.Contains("FirstSceneLoadedCommand: FirstSceneLoadedCommand - Scene name :Corridor"));
    EXPECT_TRUE(log.Contains("FirstSceneLoadedCommand: ReportLoadingTime - 7s"));
    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& event = analytics->events.front();
    EXPECT_EQ(event.targets, 4);
    EXPECT_EQ(event.name, "loadingTime");
    EXPECT_FALSE(event.timed);
    // The values are spelled with their types, since the loading time goes out as a 64-bit number,
    // while the version and the platform are text.
    EXPECT_EQ(event.parameters, (AnalyticsParameters{{"clientVersion", std::string("0")},
                                                     {"loadingTime", std::int64_t{7}},
                                                     {"platform", std::string("ANDROID")}}));
}

TEST_F(FirstSceneLoadedTest, TheDesktopPlayerSendsNoLoadingTime) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    engine::LogCapture log;
    context.injectionBinder().GetInstance<FirstSceneLoadedSignal>()->Dispatch("Corridor");
    // This line proves that the command ran, so the empty event list is its decision for the
    // desktop and not a missed signal.
    EXPECT_TRUE(log.Contains("FirstSceneLoadedCommand - Scene name :Corridor"));
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(StartupCommandsTest, EveryStartedSceneBecomesTheCurrentScene) {
    RunStartUp();
    auto signal = MainBinder().GetInstance<StartSceneSignal>();
    signal->Dispatch("Corridor");
    // The second dispatch is the point of the test: with a binding that ran once, the current
    // scene would stay "Corridor".
    signal->Dispatch("Map");
    EXPECT_EQ(MainBinder().GetInstance<GameStateModel>()->CurrentSceneName(), "Map");
}

}  // namespace
}  // namespace Zintar::testing
