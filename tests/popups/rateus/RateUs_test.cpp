// Rate-us on a real database (general parameters, map state) and the real
// analytics catalogue: the manager's spawn points and never-show stop, the
// popup's three answers (stored flag, the SDK's store page and never-show in
// that order, the analytics status), the offline Rate, and the offered level
// recorded when the popup closes; the player-state row of the framework popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/analytics/NullAnalyticsProvider.h"
#include "economy/state/ProgressStateModel.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Logger.h"
#include "popups/frame/PopupFrame.h"
#include "popups/rateus/ModalPopupRateUs.h"
#include "popups/rateus/RateUsManager.h"
#include "popups/rateus/RateUsService.h"
#include "popups/rateus/RateUsStateModel.h"
#include "popups/rateus/ShowRateUsCommand.h"
#include "popups/rateus/RateUsView.h"

namespace Zintar::testing {
namespace {

// Keeps the names of the logged events and, apart from them, the value of rateStatus where an
// event has one. The using line keeps the base's other LogEvent overloads visible, which the
// override would hide.
class RecordingAnalytics final : public NullAnalyticsProvider {
public:
    using NullAnalyticsProvider::LogEvent;
    // An event without rateStatus adds its name alone. The value must be a string, as std::get
    // throws for another type.
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters, bool) override {
        events.push_back(name);
        auto it = parameters.find("rateStatus");
        if (it != parameters.end()) statuses.push_back(std::get<std::string>(it->second));
    }
    std::vector<std::string> events, statuses;
};

// Writes the calls into a single list, so a test can tell that Show came before NeverShow. It
// agrees to show the popup whenever asked, so a refusal has to come from the service.
class RecordingSdkRateUs final : public Plugins::Vexa::IVexaRateUs {
public:
    std::vector<std::string> calls;
    bool SmallSatisfactionPointReached() override { return false; }
    bool LargeSatisfactionPointReached() override { return false; }
    bool ShouldShowRateUs() override { return true; }
    void Show(int userAction) override { calls.push_back("Show(" + std::to_string(userAction) + ")"); }
    void NeverShow() override { calls.push_back("NeverShow"); }
    void vexaStartedEvent() override {}
};

// Serves two separate popups: the game's own, opened by RateUsManager, and the framework's, opened
// by ShowRateUsCommand. Tests of the first call Wire, then Manager or Popup; those of the second
// set the fields of their objects by hand.
struct RateUs : LevelPopupWorldOn<GeneralServicesTest> {
    engine::LogCapture log;
    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingSdkRateUs> sdk = std::make_shared<RecordingSdkRateUs>();
    std::shared_ptr<RateUsService> service = std::make_shared<RateUsService>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<DeltaDNAEventsService> catalogue = std::make_shared<DeltaDNAEventsService>();
    std::shared_ptr<ProgressStateModel> progress;

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // The level the manager remembers is static and would otherwise carry over from the test
        // before.
        RateUsManager::ResetForTests();
    }
    void TearDown() override {
        NetworkCheck::ResetForTests();
        GeneralServicesTest::TearDown();
    }
    // Stores the spawn points before Start, then connects the analytics catalogue and the
    // bindings. Without an argument no spawn point exists, which suits the tests that open the
    // popup directly.
    void Wire(const nlohmann::json& spawnPoints = nlohmann::json::array()) {
        Rows("general_parameter_config", spawnPoints);
        Start();
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        // The catalogue is not filled by the binder here, so its models are set by hand before
        // Init. With the recorder in place, the real catalogue decides the event names the tests
        // see.
        catalogue->analyticsService = recorder;
        catalogue->currencystate = currencies;
        catalogue->progressState = progress;
        catalogue->mapStateModel = mapState;
        catalogue->inventoryStateModel = inventory;
        catalogue->generalParametersConfigModel = parameters;
        catalogue->Init();
        service->vexaRateUs = sdk;
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<GeneralParameterConfigModel>().ToValue(parameters);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<DeltaDNAEventsService>().ToValue(catalogue);
        b.Bind<IRateUsService>().ToValue(std::static_pointer_cast<IRateUsService>(service));
        b.Bind<NetworkCheck>().ToValue(network);
        Signal<ShowRateUsPanel>();
        Signal<RateUsModalStarted>();
        Signal<RateUsAnimationOutFinished>();
    }
    // Builds one parameter row. Point(1, 5) gives the id RateUsSpawnPoint_1 with the value "5",
    // written as text although its type is int.
    static nlohmann::json Point(int n, int level) {
        return {{"id", "RateUsSpawnPoint_" + std::to_string(n)}, {"type", "int"}, {"value", std::to_string(level)}};
    }
    RateUsManager* Manager() {
        auto* object = engine::SceneObject::Create("RateUsManager");
        object->SetActive(false);  // joined before its first enable, as under the map's root
        auto* view = object->AddComponent<RateUsManager>();
        context.AddView(*view);
        object->SetActive(true);
        Frame();
        return view;
    }
    // The popup with a toggle and an animator whose triggers stay set.
    ModalPopupRateUs* Popup(bool toggleOn) {
        auto* object = engine::SceneObject::Create("RateUsPopUp");
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        auto* view = object->AddComponent<ModalPopupRateUs>();
        context.AddView(*view);
        object->SetActive(true);
        Frame();
        // Set after the view's first frame and without notifying, so the toggle's state is seen
        // when an answer is given and not as a change made by the player.
        auto* toggle = engine::SceneObject::Create("NeverShow")->AddComponent<engine::Toggle>();
        toggle->SetIsOnWithoutNotify(toggleOn);
        view->NeverShowToggle = toggle;
        // The graph has one state and no transitions, so nothing uses up a trigger once it is set.
        // That is why the tests can read AnimationIn and AnimationOut back with GetBool.
        nlohmann::json graph = {
            {"parameters", nlohmann::json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                                  {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
            {"defaultState", "Idle"},
            {"states", nlohmann::json::array({{{"name", "Idle"}}})}};
        view->animator = view->sceneObject().AddComponent<engine::Animator>(
            engine::AnimatorController::FromJson("RateUs", graph));
        view->GetComponent<AppModalView>()->Open();
        return view;
    }
};

// Level 5 equals points 1 and 2 and opens two popups; level 9 equals point 3 alone. Points 4 and 5
// have no row and count as 0, so level 0 opens two as well. Level 7 matches nothing.
TEST_F(RateUs, TheManagerOpensThePopupOnceForEverySpawnPointEqualToTheLevel) {
    Wire(nlohmann::json::array({Point(1, 5), Point(2, 5), Point(3, 9)}));  // 4 and 5 absent: 0
    auto* manager = Manager();
    const struct {
        int level;
        std::size_t opens;
    } cases[] = {{5, 2}, {9, 1}, {0, 2}, {7, 0}};
    auto started = Count<RateUsModalStarted>();
    for (const auto& c : cases) {
        modality->added.clear();
        recorder->events.clear();
        *started = 0;
        Signal<ShowRateUsPanel>()->Dispatch(c.level);
        ASSERT_EQ(modality->added.size(), c.opens) << c.level;
        for (const auto& added : modality->added) {
            EXPECT_EQ(added.path, PopupPaths::RateUs);
            EXPECT_EQ(added.mask, IModalMaskType::Masked);
            EXPECT_TRUE(added.overriding);
            EXPECT_FALSE(added.stacking);
        }
        EXPECT_EQ(*started, static_cast<int>(c.opens)) << c.level;
        // Each opening logs its own impression. No popup view exists in this test, so these events
        // come from the manager's side.
        EXPECT_EQ(recorder->events, std::vector<std::string>(c.opens, "rateGameImpression")) << c.level;
        EXPECT_EQ(RateUsManager::GetRateUsLevelIndex(), c.level) << "remembered even when nothing opens";
    }
    (void)manager;
}

// Level 3 matches no point but is remembered. Level 5 would match, yet after the flag is set it
// neither opens a popup nor replaces the 3.
TEST_F(RateUs, NeverShowStopsTheManagerBeforeItRemembersTheLevel) {
    Wire(nlohmann::json::array({Point(1, 5)}));
    Manager();
    Signal<ShowRateUsPanel>()->Dispatch(3);
    engine::PlayerPrefs::SetInt("NeverShow", 1);
    Signal<ShowRateUsPanel>()->Dispatch(5);
    EXPECT_TRUE(modality->added.empty());
    EXPECT_EQ(RateUsManager::GetRateUsLevelIndex(), 3);
}

// Covers each button with the toggle off and on. The toggle decides the stored flag and the
// NeverShow call, while the button decides Show and the analytics status. Later turns from CANCEL
// into CANCELDONTASK with the toggle on; Close reports no status at all.
TEST_F(RateUs, EachAnswerStoresTheToggleTellsTheSdkAndPlaysTheOutAnimation) {
    Wire();
    struct Case {
        const char* button;
        bool toggle;
        std::vector<std::string> sdkCalls;
        std::vector<std::string> statuses;
    };
    const Case cases[] = {
        {"Rate", false, {"Show(0)"}, {"RATE"}},
        {"Rate", true, {"Show(0)", "NeverShow"}, {"RATE"}},  // the store page first
        {"Later", false, {}, {"CANCEL"}},
        {"Later", true, {"NeverShow"}, {"CANCELDONTASK"}},
        {"Close", false, {}, {}},
        {"Close", true, {"NeverShow"}, {}},
    };
    for (const auto& c : cases) {
        // Removes the flag left by the case before, so the default of -1 below can tell a flag
        // that was never written from a stored 0.
        engine::PlayerPrefs::DeleteAll();
        sdk->calls.clear();
        recorder->statuses.clear();
        auto* view = Popup(c.toggle);
        // Drops the taps heard so far, so the later reading holds those of the answer alone.
        Taps();
        const std::string button = c.button;
        if (button == "Rate") view->OnRateUsClicked();
        if (button == "Later") view->OnLaterClicked();
        if (button == "Close") view->OnClickHandlerClose();
        const std::string label = button + (c.toggle ? " on" : " off");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("NeverShow", -1), c.toggle ? 1 : 0) << label;
        EXPECT_EQ(sdk->calls, c.sdkCalls) << label;
        EXPECT_EQ(recorder->statuses, c.statuses) << label;
        EXPECT_TRUE(view->animator.Get()->GetBool(PopupFrame::AnimationOut)) << label;
        EXPECT_EQ(Taps(), button == "Close" ? std::vector<std::string>{"menu-tap"} : std::vector<std::string>{})
            << label;
        // Destroyed at once and not at the end of a frame, so the old popup is gone before the
        // next one joins the same context.
        engine::DestroyImmediate(&view->sceneObject());
    }
}

// The toggle is on, so an answer that went through would leave a flag and a NeverShow call behind.
// Neither may appear, and the popup stays open for another try.
TEST_F(RateUs, RateWithoutAConnectionShowsTheNoticeAndChangesNothing) {
    Wire();
    network->OnProbeResult(false);
    auto* view = Popup(true);
    view->OnRateUsClicked();
    EXPECT_TRUE(log.Contains("No internet Connection"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("NeverShow"));
    EXPECT_TRUE(sdk->calls.empty());
    EXPECT_TRUE(recorder->statuses.empty());
    EXPECT_FALSE(view->animator.Get()->GetBool(PopupFrame::AnimationOut));
    EXPECT_TRUE(view->GetComponent<AppModalView>()->IsOpen());
}

TEST_F(RateUs, ThePopupAnnouncesItselfOnItsFirstFrameAndRecordsTheOfferedLevelWhenItCloses) {
    Wire(nlohmann::json::array({Point(1, 4)}));
    Manager();
    Signal<ShowRateUsPanel>()->Dispatch(4);
    // The manager's opening has already logged an impression. Clearing it makes sure that the one
    // checked below comes from the popup's first frame.
    recorder->events.clear();
    auto* view = Popup(false);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"rateGameImpression"});
    Signal<RateUsModalStarted>()->Dispatch();
    EXPECT_TRUE(view->animator.Get()->GetBool(PopupFrame::AnimationIn));
    // Level 4 was remembered by the manager and is written to the map state when the out animation
    // ends, not when the popup appears.
    EXPECT_FALSE(mapState->RateUsShowedAtLevel(4));
    Signal<RateUsAnimationOutFinished>()->Dispatch();
    EXPECT_TRUE(mapState->RateUsShowedAtLevel(4));
    EXPECT_FALSE(view->GetComponent<AppModalView>()->IsOpen());
}

// The SDK answers yes throughout, so the change to no comes from SetActive. A service without an
// SDK must answer no, and must take a dialog result without failing.
TEST_F(RateUs, TheServiceAsksTheSdkOnlyWhileActive) {
    service->vexaRateUs = sdk;
    EXPECT_TRUE(service->ShouldShowRateUs());
    service->SetActive(false);
    EXPECT_FALSE(service->ShouldShowRateUs());
    RateUsService bare;
    bare.DialogResultEvent(RateUsDialogResult::Rate, true);  // no SDK: nothing to reach
    EXPECT_FALSE(bare.ShouldShowRateUs());
}

// The command gets its three fields by hand and is run twice. The second run adds nothing, so the
// count stays at 1 after the service is switched off.
TEST_F(RateUs, TheFrameworkCommandOpensItsPopupOnlyWhenTheServiceSaysSo) {
    ShowRateUsCommand command;
    command.rateUsService = service;
    command.modalityManager = modality;
    command.logger = engine::Logger::Default();
    service->vexaRateUs = sdk;  // answers yes
    command.Execute();
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, PopupPaths::FrameworkRateUs);
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::Masked);
    EXPECT_TRUE(modality->added[0].overriding);
    EXPECT_FALSE(modality->added[0].stacking);
    EXPECT_TRUE(log.Contains("ShowRateUsCommand: Execute"));
    service->SetActive(false);
    command.Execute();
    EXPECT_EQ(modality->added.size(), 1u);
}

TEST_F(RateUs, TheFrameworkViewStoresItsDisplayAndRateAlwaysAsksNeverAgain) {
    Start();
    auto model = std::make_shared<RateUsStateModel>(db, statesSignal);
    model->Init();
    service->vexaRateUs = sdk;
    auto* object = engine::SceneObject::Create("RateUsModal");
    object->SetActive(false);
    auto* view = object->AddComponent<RateUsView>();
    // Keeps the view out of the injection context. Its service and model are set by hand below,
    // before it is activated.
    view->requiresContext = false;
    view->autoRegisterWithContext = false;
    view->rateUsService = service;
    view->rateUsStateModel = model;
    object->SetActive(true);
    // Being enabled does not store the display yet; the frame that follows does.
    EXPECT_FALSE(model->LastDisplayed().has_value());
    Frame();
    EXPECT_TRUE(model->LastDisplayed().has_value()) << "stored on the first frame";
    view->OnLaterClicked();  // no toggle: off
    EXPECT_TRUE(sdk->calls.empty());
    // This view has no toggle, yet Rate calls NeverShow after Show. Later left the list empty
    // above, so both calls belong to this click.
    view->OnRateClicked();
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"Show(0)", "NeverShow"}));
}

// The names serve as setter with an argument and as getter without one. The setters return whether
// they succeeded, and the test stops at the first that fails.
TEST_F(RateUs, TheStateRowSavesEverySetterAndReadsBack) {
    Start();
    auto model = std::make_shared<RateUsStateModel>(db, statesSignal);
    model->Init();
    // Cut to whole seconds, so the comparison after reading back does not depend on how finely the
    // row stores time.
    const auto when = std::chrono::time_point_cast<std::chrono::seconds>(RateUsStateData::Clock::now());
    ASSERT_TRUE(model->SatisfactionPoints(4));
    ASSERT_TRUE(model->NeverShow(true));
    ASSERT_TRUE(model->LastDisplayed(when));
    ASSERT_TRUE(model->LastUpdateVersion("1.2.3"));
    // A second model on the same database has none of the first one's memory, so the values it
    // returns must come from the stored row.
    auto again = std::make_shared<RateUsStateModel>(db, statesSignal);
    again->Init();
    EXPECT_EQ(again->SatisfactionPoints(), 4);
    EXPECT_TRUE(again->NeverShow());
    EXPECT_EQ(again->LastDisplayed(), std::optional<RateUsStateData::Clock::time_point>(when));
    EXPECT_EQ(again->LastUpdateVersion(), "1.2.3");
    ASSERT_TRUE(again->ResetSatisfactionPoints());
    // Looks into the stored row itself. The default of -1 tells a missing field from the 0 that
    // the reset has to write.
    EXPECT_EQ(StoredState("rateUsState").value("satisfactionPoints", -1), 0);
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the text begins.
    EXPECT_EQ(again->GetState()->ToLogString().rfind("RateUsState: {", 0), 0u);
}

}  // namespace
}  // namespace Zintar::testing
