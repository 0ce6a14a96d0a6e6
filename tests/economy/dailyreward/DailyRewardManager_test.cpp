// The map's daily reward on the game's wiring, a real game database, stored
// preferences and a set clock: the first calendar day offers nothing, a later
// day of the month opens the popup through the popup manager when the
// schedule's wait has passed, a skipped day restarts the schedule, and the
// day of the month alone is compared.
#include "economy/dailyreward/DailyRewardManager.h"

#include <gtest/gtest.h>

#include "../rewardservice/RewardWorld.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar::testing {
namespace {

// The claims, the stored preferences and the clock outlive a manager, so one test can play several
// launches: set the time with At, call StartMap, then ask IsAvailable or PopupOpened, which also
// ends that launch.
class DailyRewardManagerTest : public RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        Schedule("dailyReward", RewardType::NonConsecutive, DelayType::Days, {1});
        for (int day = 1; day <= 7; ++day)
            Entry("dailyReward", "dailyReward_" + std::to_string(day), day - 1, {Coins(day * 100)});

        GameApplication::ResetForTests();
        auto* kernelObject = engine::SceneObject::Create("Kernel");
        kernel = kernelObject->AddComponent<GameApplication>();
        GameApplication::CreateOrGet();
        kernelObject->AddComponent<ObjectPool>();
        popups = kernelObject->AddComponent<ModalityManager>();
        popups->GetInitializer(kernel->ServiceResolver())->Start(0);
        engine::Resources::AddTemplate(DailyRewardManager::PopupPath, "DailyRewardPopUp",
                                       [](engine::SceneObject& root) { root.AddComponent<AppModalView>(); });
        network->OnProbeResult(true);
        modalStarted->AddListener([this] { ++started; });
        Frame();
    }
    void TearDown() override {
        GameApplication::ResetForTests();
        RewardWorld::TearDown();
    }

    static void Frame(float dt = 0.1f) { engine::Engine::Instance().Tick(dt); }

    // The map scene starts: a manager is created with its injected members and started.
    DailyRewardManager* StartMap() {
        auto* go = engine::SceneObject::Create("DailyRewardManager");
        // The object stays inactive while its members are filled, so the manager's start-up code
        // does not run before rewardService, serverTime and the others are set. Activating it and
        // ticking one frame then starts it; the popup itself needs further frames.
        go->SetActive(false);
        auto* manager = go->AddComponent<DailyRewardManager>();
        manager->requiresContext = false;
        manager->autoRegisterWithContext = false;
        manager->rewardService = Service();
        manager->modalityManager = engine::Ref<ModalityManager>(popups).Lock();
        manager->dailyRewardModalStarted = modalStarted;
        manager->serverTime = serverTime;
        manager->networkCheck = network;
        manager->rewardStateModel = Get<RewardStateModel>();
        go->SetActive(true);
        Frame();
        return manager;
    }
    // Whether the popup came within a second of game time, then the map is left.
    bool PopupOpened() {
        // Ten ticks of 0.1 s make the second. The result is taken before the popups are closed,
        // and the last frame lets the destruction take effect before the next StartMap.
        for (int i = 0; i < 10; ++i) Frame();
        const bool shown = popups->IsModalPresent() && popups->ModalName() == "DailyRewardPopUp";
        popups->CloseAllModals();
        for (auto* object : engine::AllSceneObjects())
            if (object->name() == "DailyRewardManager") engine::Destroy(object);
        Frame();
        return shown;
    }
    // The preferences as stored on disk (read again after forgetting the ones in memory).
    static std::pair<int, std::string> StoredDays() {
        engine::PlayerPrefs::ResetForTests();
        return {engine::PlayerPrefs::GetInt("presentDay", -1), engine::PlayerPrefs::GetString("oneDayPass", "<none>")};
    }
    void Claim(int year, int month, int day, int hour) {
        // Leaves the clock at the claim's time, so a test sets it again before starting the map. A
        // failing ASSERT ends only this helper, not the calling test.
        At(year, month, day, hour);
        ASSERT_FALSE(Service()->CollectReward("dailyReward").empty());
    }
    std::vector<std::string> History() {
        std::vector<std::string> ids;
        for (const auto& claim : Get<RewardStateModel>()->GetRewardHistory("dailyReward"))
            ids.push_back(claim.rewardItemConfigId);
        return ids;
    }

    GameApplication* kernel = nullptr;
    ModalityManager* popups = nullptr;
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<DailyRewardModalStarted> modalStarted = std::make_shared<DailyRewardModalStarted>();
    int started = 0;
};

// The first launch stores day 10 with the flag "false". On the 11th the day differs from 10, so
// the flag turns "true" while presentDay stays at 10. With the flag set the day is no longer
// compared, which is why 10 April still opens the popup.
TEST_F(DailyRewardManagerTest, TheFirstCalendarDayOffersNothingAndALaterDayOpensThePopup) {
    At(2026, 3, 10, 9);
    EXPECT_FALSE(StartMap()->IsAvailable());
    EXPECT_FALSE(PopupOpened());
    EXPECT_EQ(StoredDays(), (std::pair<int, std::string>{10, "false"})) << "first launch";

    At(2026, 3, 10, 23, 59, 59);
    StartMap();
    EXPECT_FALSE(PopupOpened()) << "same day";
    EXPECT_EQ(StoredDays(), (std::pair<int, std::string>{10, "false"}));
    EXPECT_EQ(started, 0);

    At(2026, 3, 11, 0);
    auto* manager = StartMap();
    EXPECT_EQ(manager->startDay, 10);
    EXPECT_TRUE(manager->oneDayPassFromStart);
    EXPECT_TRUE(PopupOpened());
    EXPECT_EQ(started, 1) << "announced once";
    EXPECT_EQ(StoredDays(), (std::pair<int, std::string>{10, "true"}));

    // For good: even on the 10th of a later month.
    At(2026, 4, 10, 9);
    StartMap();
    EXPECT_TRUE(PopupOpened());
}

// The ticks add up to 0.1 s, 0.35 s and 0.6 s: still nothing at 0.35, the popup at 0.6. The "true"
// flag settles the first-day rule, so only the delay is under test.
TEST_F(DailyRewardManagerTest, ThePopupComesAMomentAfterTheMapStartsWithoutAMask) {
    engine::PlayerPrefs::SetInt("presentDay", 9);
    engine::PlayerPrefs::SetString("oneDayPass", "true");
    At(2026, 3, 10, 9);
    StartMap();
    EXPECT_FALSE(popups->IsModalPresent()) << "not within the first frame";
    Frame(0.25f);
    EXPECT_FALSE(popups->IsModalPresent());
    Frame(0.25f);
    ASSERT_TRUE(popups->IsModalPresent());
    auto handle = std::dynamic_pointer_cast<AppModalHandleBase>(popups->Current());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->TemplatePath(), "Prefabs/Popup/Map/DailyRewardPopUp");
    EXPECT_EQ(handle->MaskType(), IModalMaskType::NonMasked);
    EXPECT_EQ(started, 1);
}

// The first launch stores 31. On 1 April the day number is smaller, yet the popup opens: it is
// enough to differ from the stored day, it need not be later.
TEST_F(DailyRewardManagerTest, OnlyTheDayOfTheMonthIsComparedAcrossAMonthBoundary) {
    At(2026, 1, 31, 20);
    StartMap();
    EXPECT_FALSE(PopupOpened());
    // The 31st of March is "the same day" as the 31st of January.
    At(2026, 3, 31, 20);
    StartMap();
    EXPECT_FALSE(PopupOpened());
    EXPECT_EQ(StoredDays(), (std::pair<int, std::string>{31, "false"}));
    At(2026, 4, 1, 8);
    StartMap();
    EXPECT_TRUE(PopupOpened());
}

// From the claim on the 9th to 00:30 on the 11th only 38.5 hours pass, but the calendar dates are
// two apart, so the 10th was missed. The check clears the claim history, which makes the first
// entry the next reward again.
TEST_F(DailyRewardManagerTest, ASkippedCalendarDayRestartsTheScheduleAtDayOne) {
    engine::PlayerPrefs::SetInt("presentDay", 1);
    engine::PlayerPrefs::SetString("oneDayPass", "true");
    Claim(2026, 3, 8, 10);
    Claim(2026, 3, 9, 10);
    ASSERT_EQ(History(), (std::vector<std::string>{"dailyReward_1", "dailyReward_2"}));

    At(2026, 3, 11, 0, 30);
    EXPECT_TRUE(StartMap()->IsAvailable());
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(Get<RewardStateModel>()->NextReward("dailyReward")->id, "dailyReward_1") << "the popup shows day 1";
    EXPECT_TRUE(PopupOpened());
}

// The calendar gap decides about a restart, the elapsed hours decide about the offer. Counted from
// 23:00 on the 9th, 09:00 is too early, while 23:00 on the 10th is exactly 24 hours and already
// enough.
TEST_F(DailyRewardManagerTest, AClaimYesterdayKeepsTheScheduleButItsWaitMustHavePassed) {
    engine::PlayerPrefs::SetInt("presentDay", 1);
    engine::PlayerPrefs::SetString("oneDayPass", "true");
    Claim(2026, 3, 9, 23);

    At(2026, 3, 10, 9);
    StartMap();
    EXPECT_FALSE(PopupOpened()) << "10 hours of a 1-day wait";
    EXPECT_EQ(History().size(), 1u);

    At(2026, 3, 10, 23);
    StartMap();
    EXPECT_TRUE(PopupOpened());
    EXPECT_EQ(History().size(), 1u) << "one calendar day apart: no restart";
    EXPECT_EQ(Get<RewardStateModel>()->NextReward("dailyReward")->id, "dailyReward_2");
}

TEST_F(DailyRewardManagerTest, CalendarDatesAreTheClocksLocalDates) {
    engine::PlayerPrefs::SetInt("presentDay", 1);
    engine::PlayerPrefs::SetString("oneDayPass", "true");
    // In UTC the claim and the check would be two dates apart, the 8th and the 10th, and the
    // schedule would restart. The one claim left in the history shows that local dates were used.
    clock->SetLocalOffset(TimeSpan::FromHours(5));
    // 20:00 UTC on the 8th is 01:00 local on the 9th.
    Claim(2026, 3, 8, 20);
    // 18:00 UTC on the 10th is 23:00 local on the 10th: one local day after the claim.
    At(2026, 3, 10, 18);
    EXPECT_TRUE(StartMap()->IsAvailable());
    EXPECT_EQ(History().size(), 1u);
}

TEST_F(DailyRewardManagerTest, OfflineOrWithoutAProbeNothingIsOfferedOrStored) {
    At(2026, 3, 10, 9);
    network->OnProbeResult(false);
    EXPECT_FALSE(StartMap()->IsAvailable());
    EXPECT_FALSE(PopupOpened());
    // An offline start must not store the day, or the next online start would no longer count as
    // the first one.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("presentDay"));

    network->OnProbeResult(true);
    auto* manager = StartMap();
    // Only the manager's reference is dropped; the fixture keeps the probe. A missing probe blocks
    // the offer as being offline does, but it also logs an error.
    manager->networkCheck.reset();
    engine::LogCapture errors;
    EXPECT_FALSE(manager->IsAvailable());
    EXPECT_TRUE(errors.Contains(engine::LogChannel::Error, "no reachability probe"));
}

// The damaged flag leaves the decision to the day comparison: 10 against 10 offers nothing, 11
// against 10 does, and that second check overwrites the damaged text with "true".
TEST_F(DailyRewardManagerTest, ADamagedFlagIsReadAsNotYetPassed) {
    engine::PlayerPrefs::SetInt("presentDay", 10);
    engine::PlayerPrefs::SetString("oneDayPass", "garbage");
    At(2026, 3, 10, 9);
    EXPECT_FALSE(StartMap()->IsAvailable());
    At(2026, 3, 11, 9);
    EXPECT_TRUE(StartMap()->IsAvailable());
    EXPECT_EQ(StoredDays().second, "true");
}

TEST_F(DailyRewardManagerTest, AnUnreadableLastClaimDateCountsAsLongAgoAndRestartsTheSchedule) {
    engine::PlayerPrefs::SetInt("presentDay", 1);
    engine::PlayerPrefs::SetString("oneDayPass", "true");
    Claim(2026, 3, 9, 10);
    Claim(2026, 3, 10, 10);
    // The stored date of the last claim is damaged; the models read the row again.
    Sql(Local(), R"(UPDATE state SET state_data = '{"rewards":[{"rewardItemConfigId":"dailyReward_1",
        "rewardConfigId":"dailyReward","rewardDate":"2026-03-09T10:00:00Z"},{"rewardItemConfigId":"dailyReward_2",
        "rewardConfigId":"dailyReward","rewardDate":"soon"}]}' WHERE state_id = 'rewardState')");
    // The row was changed underneath the models, so the signal has to make them load it. Both
    // claims are still listed: a bad date does not discard the row.
    statesSignal->Dispatch({"rewardState"});
    ASSERT_EQ(History().size(), 2u);

    // One hour after the real second claim, a readable date would still block the offer. The
    // fallback date makes the wait and the day gap huge at once, hence an available reward and a
    // cleared history.
    At(2026, 3, 10, 11);
    engine::LogCapture errors;
    EXPECT_TRUE(StartMap()->IsAvailable()) << "the wait counts from 2015-01-01";
    EXPECT_TRUE(History().empty()) << "and so does the day gap: the schedule starts again";
    EXPECT_EQ(Get<RewardStateModel>()->NextReward("dailyReward")->id, "dailyReward_1");
    EXPECT_TRUE(errors.Contains(engine::LogChannel::Error, "\"soon\""));
    EXPECT_TRUE(PopupOpened());
}

}  // namespace
}  // namespace Zintar::testing
