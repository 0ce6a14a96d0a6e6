// The daily-reward popup over the real reward engine (schedule "dailyReward"
// of one-day delays, a clock the test sets): collect and information modes,
// the tickets of each day of the run, the double granted exactly twice, and
// the guards of a short schedule and a short ticket row, and the reports of
// each collect.
#include <gtest/gtest.h>

#include "../../economy/rewardservice/RewardWorld.h"
#include "../frame/PopupReports.h"
#include "data/gamestate/GameStateModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "popups/dailyreward/ModalPopupDailyReward.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar::testing {
namespace {

// Drives the daily-reward popup by its click handlers and signals, over a reward service whose
// clock and schedule the tests set. A test first fills the schedule and claims earlier days, then
// opens the popup, which reads that state to choose its buttons and mark its tickets. Collecting
// pays out through the service, while doubling sends a video request and waits for the result
// signal. The context outlives a popup, so one test can destroy a popup and open another over the
// same bindings, balance and list of requested values.
struct DailyRewardPopup : RewardWorld {
    ModalPopupDailyReward* view = nullptr;
    engine::SceneObject* object = nullptr;
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::vector<int> requested;
    int tickets = 10;

    void SetUp() override {
        RewardWorld::SetUp();
        engine::Engine::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        // The preference stands at "true" by default, so the popup may offer a collect; the case
        // table below also tries "false".
        engine::PlayerPrefs::SetString("oneDayPass", "true");
        Schedule("dailyReward", RewardType::NonConsecutive, DelayType::Days, {1});
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        RewardWorld::TearDown();
    }
    void Entries(int count) {
        // Values rise by 100 per entry, so an amount identifies its day: entry 0 is worth 100,
        // entry 3 is worth 400 and entry 9 is worth 1000.
        for (int i = 0; i < count; ++i) Entry("dailyReward", "day" + std::to_string(i), i, {Coins(100 * (i + 1))});
    }
    // Claims the next day's reward on each of `days` days, from 10 March on.
    void ClaimDays(int days) {
        // Three days claim at noon on 10, 11 and 12 March. A failed assertion leaves only this
        // helper, not the test that called it.
        for (int d = 0; d < days; ++d) {
            At(2026, 3, 10 + d, 12);
            ASSERT_FALSE(Service()->CollectReward("dailyReward").empty()) << "day " << d;
        }
    }

    void Open() {
        auto& b = Context().injectionBinder();
        // Bindings and the request listener are made on the first opening only. Adding the
        // listener again would record a single request several times.
        if (!b.HasBinding<NetworkCheck>()) {
            // The network is reported online before the popup exists, since an offline one refuses
            // the video.
            network->OnProbeResult(true);
            b.Bind<NetworkCheck>().ToValue(network);
            b.Bind<StartSignal>().ToSingleton();
            b.Bind<StartSceneSignal>().ToSingleton();
            b.Bind<GameStateModel>().ToSingleton();
            // The unary plus turns the lambdas into plain function pointers. Without it they would
            // have different types and could not share one initializer list.
            for (auto bind : {+[](ioc::InjectionBinder& x) { x.Bind<DailyRewardModalStarted>().ToSingleton(); },
                              +[](ioc::InjectionBinder& x) { x.Bind<DailyRewardAnimationOutFinished>().ToSingleton(); },
                              +[](ioc::InjectionBinder& x) { x.Bind<RewardedAdReadySignal>().ToSingleton(); },
                              +[](ioc::InjectionBinder& x) { x.Bind<RewardedAdResultSignal>().ToSingleton(); },
                              +[](ioc::InjectionBinder& x) { x.Bind<RequestRewardedAdsSignal>().ToSingleton(); }})
                bind(b);
            Get<RequestRewardedAdsSignal>()->AddListener([this](std::shared_ptr<GameElementData> reward) {
                // A request without a reward is kept as -1, so it still counts and cannot be
                // mistaken for a real value.
                requested.push_back(reward ? reward->value : -1);
            });
        }
        object = engine::SceneObject::Create("DailyRewardPopUp");
        object->AddComponent<AppModalView>();
        view = object->AddComponent<ModalPopupDailyReward>();
        for (int i = 0; i < tickets; ++i) {
            auto* t = engine::SceneObject::Create("Ticket" + std::to_string(i));
            t->transform().SetParent(&object->transform(), false);
            // The parts exist before the ticket component is added. Nothing here assigns its PRICE
            // field, which a test reads later, so the component has to find the child of that name
            // itself.
            for (const char* part : {"TODAY", "BG_Orange", "BG_Pink", "Checkmark", "COINS", "CASH"}) {
                auto* p = engine::SceneObject::Create(part);
                p->transform().SetParent(&t->transform(), false);
            }
            auto* price = engine::SceneObject::Create("PRICE");
            price->transform().SetParent(&t->transform(), false);
            price->AddComponent<engine::Text>();
            view->rewardGrid.push_back(t->AddComponent<DailyRewardTicket>());
        }
        // Pointers to the three fields let one loop fill them, and the buttons must be set before
        // the view is added to the context.
        for (auto* button : {&view->doubleButton, &view->collectButton, &view->okButton}) {
            auto* o = engine::SceneObject::Create("Button");
            o->transform().SetParent(&object->transform(), false);
            *button = o->AddComponent<engine::Button>();
        }
        // The order matters: the view gets its dependencies, the modal opens, one frame runs, and
        // only then is the start signal sent, when the popup is ready to hear it.
        Context().AddView(*view);
        object->GetComponent<AppModalView>()->Open();
        engine::Engine::Instance().Tick(1.0f / 60);
        Get<DailyRewardModalStarted>()->Dispatch();
    }

    // False both for a missing child and for an inactive one. Only the child's own flag counts,
    // not whether its parents are active.
    static bool Child(DailyRewardTicket* t, const char* name) {
        auto* c = t->transform().Find(name);
        return c && c->sceneObject().activeSelf();
    }
    // Each ticket's look: T today, N next day, C collected, - plain.
    std::string Looks() const {
        std::string out;
        for (auto& ref : view->rewardGrid) {
            auto* t = ref.Get();
            // The first match wins, so a ticket with both a checkmark and TODAY reads as C, and
            // BG_Orange counts only when neither of them shows.
            out += Child(t, "Checkmark") ? 'C' : Child(t, "TODAY") ? 'T' : Child(t, "BG_Orange") ? 'N' : '-';
        }
        return out;
    }
    // The real analytics catalogue over a recorder, bound before the first Open.
    std::shared_ptr<RecordedAnalytics> Reports() {
        auto recorder = std::make_shared<RecordedAnalytics>();
        auto parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        // The parameters, levels and maps are initialised first because the map state is built on
        // them.
        parameters->Init();
        auto levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        auto mapState = std::make_shared<MapStateModel>(db, statesSignal, parameters, levels, maps);
        mapState->Init();
        Context().injectionBinder().Bind<DeltaDNAEventsService>().ToValue(
            CatalogueOver(recorder, Get<CurrencyStateModel>(), Get<ProgressStateModel>(), mapState,
                          Get<InventoryStateModel>(), parameters));
        return recorder;
    }
    std::vector<nlohmann::json> Collected(const RecordedAnalytics& recorder) const {
        std::vector<nlohmann::json> out;
        // Other events, such as the one for a watched video, are left out, so a comparison sees
        // only the collects.
        for (const auto& e : recorder.Of("rewardCollected")) out.push_back(Reward(e));
        return out;
    }
    static nlohmann::json DailyReport(int amount, const std::string& currency, bool doubled) {
        return RewardJson("DAILY REWARD", nlohmann::json::array({ItemJson(1, "dailyReward", "dailyReward")}),
                          nlohmann::json::array({CurrencyJson(amount, currency, "GRIND")}), doubled);
    }
    bool CollectMode() const {
        // The two modes are exclusive: collect and double show together while OK is hidden. A
        // mixture of the two counts as not being in collect mode.
        return view->collectButton->sceneObject().activeSelf() && view->doubleButton->sceneObject().activeSelf() &&
               !view->okButton->sceneObject().activeSelf();
    }
};

TEST_F(DailyRewardPopup, TheFirstDayShowsTodaysTicketAndCollectGrantsItOnce) {
    Entries(10);
    Open();
    EXPECT_TRUE(CollectMode());
    EXPECT_EQ(Looks(), "T---------");
    EXPECT_EQ(view->rewardGrid[3]->PRICE->text, "400");
    view->OnClickHandlerCollect();
    // The first entry is worth 100, and the ticket turns from T to C in the same call, without a
    // frame in between.
    EXPECT_EQ(Balance(Currency::SOFT), 100);
    EXPECT_EQ(Looks(), "C---------");

    Get<DailyRewardAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(object->GetComponent<AppModalView>()->IsOpen());
}

TEST_F(DailyRewardPopup, TheDayOfTheRunDecidesTheTicketsAndWhatTheVideoIsFor) {
    Entries(10);
    struct Case {
        int claimed;
        int openDay;  // of March
        bool dayTurned;
        std::string looks;
        bool collect;
        int videoFor;
    };
    // With three claims made on 10 to 12 March, the next entry is number 3, worth 400. Opening on
    // the 13th offers it, opening on the 12th does not, and neither does the 13th while the
    // preference is "false".
    const Case cases[] = {
        {3, 13, true, "CCCT------", true, 400},
        {3, 12, true, "CCCN------", false, 400},  // already taken today: information mode, the next day marked
        {3, 13, false, "CCCT------", false, 400},  // the day has not turned for the manager
        {7, 17, true, "CCCCCCCT--", true, 1000},   // ticket 7 is not today's: ticket 6 is, and element 9 is asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.looks);
        // The service lives through the whole loop, so the claims of the previous case are cleared
        // before new ones are made.
        Service()->ResetState("dailyReward");
        ClaimDays(c.claimed);
        // Opening at 18:00 is six hours after a claim made the same day, short of the one-day
        // delay, and thirty hours after a claim made the day before.
        At(2026, 3, c.openDay, 18);
        engine::PlayerPrefs::SetString("oneDayPass", c.dayTurned ? "true" : "false");
        Open();
        EXPECT_EQ(CollectMode(), c.collect);
        EXPECT_EQ(view->okButton->sceneObject().activeSelf(), !c.collect);
        // With seven claims TODAY is checked directly, because Looks reports a checkmark first and
        // would hide it if both were active.
        if (c.claimed == 7) { EXPECT_TRUE(Child(view->rewardGrid[6].Get(), "TODAY")); }
        else EXPECT_EQ(Looks(), c.looks);
        view->OnClickHandlerDouble();
        EXPECT_EQ(requested.back(), c.videoFor);
        // The request is answered as unwatched, so no case is paid a double.
        Get<RewardedAdResultSignal>()->Dispatch(false, nullptr);
        engine::Destroy(object);
        // The frame after Destroy lets the old popup go before the next case opens its own.
        engine::Engine::Instance().Tick(1.0f / 60);
    }
}

TEST_F(DailyRewardPopup, AWatchedDoubleGrantsTheDayTwiceAndAnUnwatchedOneNothing) {
    Entries(10);
    Open();
    view->OnClickHandlerDouble();
    EXPECT_EQ(requested, (std::vector<int>{100}));
    EXPECT_EQ(Looks(), "C---------") << "the ticket shows collected while the video plays";
    // The result carries a reward even though the video was not watched; only the flag decides, so
    // the balance stays at zero.
    Get<RewardedAdResultSignal>()->Dispatch(false, GameElementData::CreateCurrency(Currency::SOFT, 100));
    EXPECT_EQ(Balance(Currency::SOFT), 0);
    EXPECT_TRUE(Service()->EligbleForReward("dailyReward")) << "still due";

    engine::Destroy(object);
    engine::Engine::Instance().Tick(1.0f / 60);
    Open();
    view->OnClickHandlerDouble();
    Get<RewardedAdResultSignal>()->Dispatch(true, GameElementData::CreateCurrency(Currency::SOFT, 100));
    // A second success must be ignored: the balance is 2 * 100 = 200, and would be 400 if both
    // results paid.
    Get<RewardedAdResultSignal>()->Dispatch(true, GameElementData::CreateCurrency(Currency::SOFT, 100));
    EXPECT_EQ(Balance(Currency::SOFT), 200) << "twice, and a later result is not heard";
    EXPECT_FALSE(Service()->EligbleForReward("dailyReward"));

    network->OnProbeResult(false);
    view->OnClickHandlerDouble();
    // The two recorded requests come from the two popups opened above; the offline click adds
    // none.
    EXPECT_EQ(requested.size(), 2u) << "offline: no video";
}

TEST_F(DailyRewardPopup, EachCollectIsReportedOnceAndADoubleWithTwiceTheRequestedValue) {
    Entries(10);
    // The recorder has to be bound before Open, because the popup receives its analytics service
    // when it joins the context.
    auto recorder = Reports();
    Open();
    view->OnClickHandlerCollect();
    EXPECT_EQ(Collected(*recorder), (std::vector<nlohmann::json>{DailyReport(100, "SOFT", false)}));

    // The same day again: nothing is due, nothing is reported.
    recorder->events.clear();
    view->OnClickHandlerCollect();
    EXPECT_TRUE(Collected(*recorder).empty());
    // The text is matched with its outer spaces, so changing the logged message breaks this check.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, " FAIL TO REPORT OR COLLECT .... "));

    // The next day: an unwatched double reports nothing, a watched one reports the double only.
    At(2026, 3, 11, 12);
    engine::Destroy(object);
    engine::Engine::Instance().Tick(1.0f / 60);
    Open();
    view->OnClickHandlerDouble();
    Get<RewardedAdResultSignal>()->Dispatch(false, GameElementData::CreateCurrency(Currency::SOFT, 200));
    // The whole event list is checked here, so an unwatched video may not leave a report of any
    // kind.
    EXPECT_TRUE(recorder->events.empty());
    view->OnClickHandlerDouble();
    Get<RewardedAdResultSignal>()->Dispatch(true, GameElementData::CreateCurrency(Currency::SOFT, 200));
    // The second entry is worth 200, so the double is reported as a single collect of 400 with the
    // doubled flag set.
    EXPECT_EQ(Collected(*recorder), (std::vector<nlohmann::json>{DailyReport(400, "SOFT", true)}));
    // Two results were sent but only one was watched, so there is one video report.
    ASSERT_EQ(recorder->Of("rvWatched").size(), 1u);
    EXPECT_EQ(recorder->Of("rvWatched")[0].at("rvOrigin"), "DAILY REWARD DOUBLE VIDEO");
}

TEST_F(DailyRewardPopup, AShortScheduleAndAShortTicketRowAreGuarded) {
    Entries(7);
    // Open reads this count when it builds the row, so it has to be set beforehand.
    tickets = 3;
    ClaimDays(7);
    // Noon on the 17th is exactly one day after the seventh claim, made at noon on the 16th, so
    // the delay has just run out.
    At(2026, 3, 17, 12);
    Open();
    EXPECT_EQ(Looks(), "CCC") << "tickets beyond the row are passed over";
    ASSERT_NE(view->todayRewardForCollect, nullptr);
    // Entry 6 is the last of the seven, worth 100 * 7 = 700.
    EXPECT_EQ(view->todayRewardForCollect->value, 700) << "element 9 of a 7-entry schedule: its last entry";
}

}  // namespace
}  // namespace Zintar::testing
