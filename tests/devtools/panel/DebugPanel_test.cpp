// The debug panel's toggles and its log view on scene objects: the corner
// button's cycle, the game clock moved, the fake offline and no-ads switches,
// the captured log with its cap, the mailed log, and the suite it opens.
#include "devtools/panel/DebugPanel.h"

#include <gtest/gtest.h>

#include "../../data/models/ModelFixture.h"
#include "devtools/panel/DebugViews.h"
#include "devtools/suites/TestSuites.h"
#include "devtools/testrunner/TestViews.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/ioc/IInjector.h"
#include "presentation/settings/SettingsStateModel.h"
#include "server/reachability/NetworkCheck.h"
#include "server/time/ClockSource.h"
#include "server/time/ServerTime.h"

namespace Zintar {
namespace {

// Loads the debug canvas from its template and works its panel as a user would, calling the
// handlers of its buttons and switches. The templates must be registered before the canvas is
// loaded, and the clock, network check and settings model are assigned to the panel by hand before
// any handler runs. Handlers change those objects at once, while the time label and the log text
// are filled in on a frame with the panel shown. The tests therefore compare the object behind a
// switch with what the panel displays.
class Panel : public zintar::testing::ModelTest {
protected:
    void SetUp() override {
        // Runs first, because the settings model below is built from the base fixture's db and
        // statesSignal.
        ModelTest::SetUp();
        DevTools::RegisterTemplates();
        canvas = engine::Instantiate(*engine::Resources::LoadTemplate("Debug/DebugCanvas"));
        panel = canvas->GetComponentInChildren<DebugPanel>(true);
        ASSERT_NE(panel, nullptr);
        clock = std::make_shared<ServerTime>();
        // The time comes from a manual source, so two readings differ only by what the panel
        // skipped and can be compared exactly.
        clock->SetClockSource(std::make_shared<ManualClockSource>(Data::DateTime(2026, 5, 4, 10, 0, 0)));
        panel->serverTime = clock;
        network = std::make_shared<NetworkCheck>();
        // Starts the check off as online; otherwise faking a lost connection would show no
        // difference.
        network->OnProbeResult(true);
        panel->networkCheck = network;
        settings = std::make_shared<SettingsStateModel>(db, statesSignal);
        settings->Init();
        panel->settingsStateModel = settings;
        Frame();  // the canvas hides its panel at start
    }
    static void Frame() { engine::Engine::Instance().Tick(0.1f); }

    engine::SceneObject* canvas = nullptr;
    DebugPanel* panel = nullptr;
    std::shared_ptr<ServerTime> clock;
    std::shared_ptr<NetworkCheck> network;
    std::shared_ptr<SettingsStateModel> settings;
};

TEST_F(Panel, TheCornerButtonTogglesThePanelOrCyclesWithAGameCanvas) {
    EXPECT_TRUE(DevTools::Built()) << "the test build is a development build";
    // The argument makes the search include inactive objects, which matters because the panel is
    // hidden after the first frame.
    auto* button = canvas->GetComponentInChildren<DebugButton>(true);
    engine::SceneObject& panelObject = panel->sceneObject();
    EXPECT_FALSE(panelObject.activeSelf());
    button->ToggleOnClick();
    EXPECT_TRUE(panelObject.activeSelf());
    button->ToggleOnClick();
    EXPECT_FALSE(panelObject.activeSelf());

    // The template has to be there before the second canvas is made: the fixture's canvas was
    // built without it, and its button only toggles the panel. The new object starts inactive, so
    // the cycle begins with nothing shown.
    engine::Resources::AddTemplate(DebugButton::GameDebugCanvasPath, "GameDebugCanvas",
                                   [](engine::SceneObject& o) { o.SetActive(false); });
    auto* withGame = engine::Instantiate(*engine::Resources::LoadTemplate("Debug/DebugCanvas"));
    Frame();
    auto* cycling = withGame->GetComponentInChildren<DebugButton>(true);
    engine::SceneObject* game = cycling->GameDebugView();
    ASSERT_NE(game, nullptr);
    engine::SceneObject& other = withGame->GetComponentInChildren<DebugPanel>(true)->sceneObject();
    std::vector<std::pair<bool, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        cycling->ToggleOnClick();
        // Each pair holds the game canvas first and the debug panel second. The expected cycle
        // never shows both, and the third press closes everything.
        seen.emplace_back(game->activeSelf(), other.activeSelf());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
}

TEST_F(Panel, SkippingTimeMovesTheGameClockAndAnUnknownStepMovesNothing) {
    const Data::DateTime before = clock->GetLocalTime();
    panel->OnSkipTime("Day");
    panel->OnSkipTime("Day");
    panel->OnSkipTime("Hour");
    panel->OnSkipTime("Minute");
    EXPECT_EQ(clock->GetLocalTime() - before, Data::TimeSpan::FromDays(2) + Data::TimeSpan::FromHours(1) +
                                                  Data::TimeSpan::FromMinutes(1));
    // Step names are matched exactly, case included: "day" is refused although "Day" works. The
    // same difference is checked again below to show that a refused step leaves the clock alone.
    EXPECT_THROW(panel->OnSkipTime("day"), std::invalid_argument);
    EXPECT_THROW(panel->OnSkipTime("Week"), std::invalid_argument);
    EXPECT_EQ(clock->GetLocalTime() - before, Data::TimeSpan::FromDays(2) + Data::TimeSpan::FromHours(1) +
                                                  Data::TimeSpan::FromMinutes(1));
    panel->sceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(panel->localTime->text, clock->GetLocalTime().ToString());
}

TEST_F(Panel, TheSwitchesFlipTheirFlagsAndShowThem) {
    // Read first instead of assumed, so the test holds whichever way the setting starts.
    const bool adsAtFirst = settings->ShowingAds();
    panel->ToggleNoAds();
    EXPECT_EQ(settings->ShowingAds(), !adsAtFirst);
    // The switch says "no ads", the opposite of ShowingAds. If ads were on at first, one press
    // turns them off and the switch on, so the switch equals the starting value.
    EXPECT_EQ(panel->noAdsToggle->isOn(), adsAtFirst);
    // A second model over the same database sees only what was saved, not what the first model
    // holds in memory.
    SettingsStateModel reread(db, statesSignal);
    reread.Init();
    EXPECT_EQ(reread.ShowingAds(), !adsAtFirst) << "each press saves the row";
    panel->ToggleNoAds();
    EXPECT_EQ(settings->ShowingAds(), adsAtFirst);

    panel->ToggleFakeNoConnection();
    EXPECT_TRUE(network->IsFakingNoConnection());
    EXPECT_TRUE(panel->fakeNoNetworkToggle->isOn());
    // The last probe still reported a connection, so this answer comes from the fake switch alone.
    EXPECT_FALSE(network->HasInternetConnection());
    panel->ToggleFakeNoConnection();
    EXPECT_FALSE(panel->fakeNoNetworkToggle->isOn());
    // Outside development builds the network check refuses, and the toggle shows it off.
    engine::BuildInfo::SetDebugBuild(false);
    // Faking is off at this point, so the press asks to turn it on. The switch is set from what
    // the network check then reports and not from the press, which is why it stays off.
    panel->ToggleFakeNoConnection();
    EXPECT_FALSE(network->IsFakingNoConnection());
    EXPECT_FALSE(panel->fakeNoNetworkToggle->isOn());

    // One flag governs the whole group: the background's alpha goes to 0 while the mail button,
    // the clear button and scrolling are disabled together. The second press has to bring them all
    // back.
    panel->TransparencyToggle();
    EXPECT_FALSE(panel->SendEmailBttn->interactable);
    EXPECT_FALSE(panel->ClearLogBttn->interactable);
    EXPECT_FALSE(panel->scrollRect->enabled());
    EXPECT_FLOAT_EQ(panel->debugViewBackground->color.a, 0);
    panel->TransparencyToggle();
    EXPECT_TRUE(panel->SendEmailBttn->interactable);
    EXPECT_TRUE(panel->scrollRect->enabled());
    EXPECT_FLOAT_EQ(panel->debugViewBackground->color.a, 1);
}

TEST_F(Panel, TheLogIsCapturedOnlyWhileShownAndEachLineOnce) {
    engine::LogCapture behind;  // the sink the panel's loggers forward to
    engine::Debug::Log("before");
    // Each call flips the log view. Capture runs after the first call, stops with the second and
    // runs again after the third, so "before" and "hidden" are missing from the data.
    panel->OnTestLogging();
    engine::Debug::Log("one");
    panel->OnTestLogging();
    engine::Debug::Log("hidden");
    panel->OnTestLogging();
    engine::Debug::LogWarning("two");
    EXPECT_EQ(panel->DebugData(), "one\ntwo\n");
    EXPECT_EQ(panel->LogData(), "one\ntwo\n");
    EXPECT_EQ(behind.Count("hidden"), 1u) << "hidden lines still reach the log behind";
    EXPECT_EQ(behind.Count("two"), 1u) << "two loggers in the chain, one line behind them";

    panel->sceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(panel->log->text, panel->LogData());
    panel->ClearLog();
    EXPECT_EQ(panel->DebugData(), "");

    // Past 15000 characters the buffers are cut to their first 14000 before the next line.
    const std::string block(999, 'x');
    // A block of 999 characters and its newline take 1000. After fifteen blocks the buffer holds
    // 15000, which is not past the limit, so the sixteenth goes in whole and makes 16000.
    for (int i = 0; i < 16; ++i) engine::Debug::Log(block);  // 16000 characters
    engine::Debug::Log("late");
    // The cut happens when "late" arrives: 14000 characters are kept and the five of "late" with
    // its newline follow. The start of the log survives and the newest part before the cut is
    // lost.
    EXPECT_EQ(panel->DebugData().size(), 14000u + 5u);
    EXPECT_EQ(panel->DebugData().substr(0, 1000), block + "\n");
    EXPECT_EQ(panel->DebugData().substr(14000), "late\n");
}

TEST_F(Panel, TheMailedLogEscapesTheAddressAndLeaksNoTokenOrAddress) {
    panel->OnTestLogging();
    // One token is written as a JSON field and the next as a query parameter, since each form has
    // to be masked. The address stands in plain text between them.
    engine::Debug::Log(R"(reply {"playerId":7,"token":"abc123"} for ann@example.org)");
    engine::Debug::Log("header token=sekret&x=1");
    panel->ReportLog();
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    const std::string url = engine::Application::OpenedURLs().back();
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the URL begins with this text.
    EXPECT_EQ(url.rfind(std::string("mailto:") + DebugPanel::MyEscapeURL(DebugPanel::DefaultAdminEmail) + "?subject=", 0),
              0u)
        << url;
    EXPECT_NE(url.find("?subject=Zintar%20-%20Device%20log&body="), std::string::npos) << url;
    // The body is escaped, so the address is looked for both as written and with its @ as %40.
    for (const char* secret : {"abc123", "sekret", "ann@example.org", "ann%40example.org"})
        EXPECT_EQ(url.find(secret), std::string::npos) << secret;
    // This is the escaped form of "token":"***". The key stays readable and only its value is
    // replaced.
    EXPECT_NE(url.find("%22token%22%3a%22***%22"), std::string::npos) << url;

    struct Case {
        const char* in;
        const char* out;
    };
    // Escapes use lower-case hex, a space becomes %20 and not a plus, and a real plus is escaped
    // too. Text is escaped byte by byte in UTF-8, so "ü" gives two escapes.
    for (const Case& c : {Case{"a b+c", "a%20b%2bc"}, Case{"x@y.z", "x%40y.z"}, Case{"ü", "%c3%bc"},
                          Case{"line\nnext", "line%0anext"}}) {
        EXPECT_EQ(DebugPanel::MyEscapeURL(c.in), c.out) << c.in;
    }
}

TEST_F(Panel, ASuiteOpensBesideThePanelWithItsRows) {
    ioc::InjectionBinder binder(std::make_shared<ioc::Binder>());
    // The injector, with TestCase bound to itself, is given to the panel before the suite is
    // opened.
    binder.Bind<TestCase>().To<TestCase>();
    panel->injector = std::make_shared<ioc::IInjector>(binder);
    panel->OnTestRequests();
    // The suite view is opened next to the panel and not under it, so the search starts from the
    // parent. A panel without a parent gives null here and fails the assertion below instead of
    // being dereferenced.
    engine::SceneObject* parent = panel->sceneObject().transform().parent() ? &panel->sceneObject().transform().parent()->sceneObject() : nullptr;
    ASSERT_NE(parent, nullptr);
    TestSuiteView* view = parent->GetComponentInChildren<TestSuiteView>(true);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(dynamic_cast<RequestsTestSuite*>(view->Suite().get()), nullptr);
    // The layout has one child for each row of the requests suite.
    EXPECT_EQ(view->layout->transform().childCount(), 2);
    EXPECT_EQ(view->transform().localScale().x, 1);
}

}  // namespace
}  // namespace Zintar
