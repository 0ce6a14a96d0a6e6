// The lives counter and the reward button on stepped frames, over the real
// energy system: the hearts and texts follow the lives, and the counter's
// once-a-second refresh drives the recharge.
#include <gtest/gtest.h>

#include "EnergyFixture.h"
#include "economy/views/EnergyCounterView.h"
#include "economy/views/RewardButtonView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace zintar::testing {
namespace {

using Zintar::EnergyCounterView;

// The registration step a context would run.
class Counter final : public EnergyCounterView {
public:
    using EnergyCounterView::OnRegister;
    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Counter>(*this); }
};

class EnergyCounterTest : public EnergyTest {
protected:
    void TearDown() override {
        for (auto* object : engine::AllSceneObjects())
            if (!object->transform().parent()) engine::Destroy(object);
        engine::Engine::Instance().Tick(0.1f);
        EnergyTest::TearDown();
    }

    // A counter with two hearts in each set, created inactive, joined by hand, then shown.
    Counter* Make(bool show = true) {
        root = engine::SceneObject::Create("EnergyCounter");
        root->SetActive(false);
        auto* view = root->AddComponent<Counter>();
        view->requiresContext = false;
        view->autoRegisterWithContext = false;
        for (auto* list : {&view->fullEnergyList, &view->partialEnergyList, &view->emptyEnergyList})
            for (int i = 0; i < 2; ++i) {
                auto* heart = engine::SceneObject::Create("Heart");
                heart->transform().SetParent(&root->transform(), false);
                list->emplace_back(heart);
            }
        auto* lives = engine::SceneObject::Create("Lives");
        lives->transform().SetParent(&root->transform(), false);
        view->energyCounter = lives->AddComponent<engine::Text>();
        auto* timer = engine::SceneObject::Create("Timer");
        timer->transform().SetParent(&root->transform(), false);
        view->timerCounter = timer->AddComponent<engine::Text>();
        view->energySystemService = service;
        view->energyChargeCompleteSignal = charged;
        view->energyConsumedCompleteSignal = consumed;
        view->OnRegister();
        if (show) root->SetActive(true);
        return view;
    }
    // One frame of one second; the game clock moves with it.
    void Second() {
        Advance(1);
        engine::Engine::Instance().Tick(1.0f);
    }
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) Second();
    }
    enum class Look { Full, Partial, Empty };
    static bool Shows(const std::vector<engine::Ref<engine::SceneObject>>& list, bool shown) {
        for (const auto& heart : list)
            if (!heart || heart->activeSelf() != shown) return false;
        return true;
    }
    static bool Is(const Counter* view, Look look) {
        return Shows(view->fullEnergyList, look == Look::Full) &&
               Shows(view->partialEnergyList, look == Look::Partial) &&
               Shows(view->emptyEnergyList, look == Look::Empty);
    }

    engine::SceneObject* root = nullptr;
};

TEST_F(EnergyCounterTest, NoLivesShowTheEmptyLookAndTheCountdownUntilTheRoutineChargesALife) {
    NotFirstRun();
    StoreLives(0);
    StoreLastCharge(LocalTextAgo(0));
    Service();
    auto* view = Make();
    EXPECT_TRUE(Is(view, Look::Empty));
    EXPECT_EQ(view->energyCounter->text, "0");
    EXPECT_EQ(view->timerCounter->text, "5:00");
    Second();
    EXPECT_EQ(view->timerCounter->text, "4:59");
    Seconds(299);
    EXPECT_EQ(view->timerCounter->text, "0:00");
    EXPECT_TRUE(Is(view, Look::Empty));
    Second();
    // The charge's signal switched the hearts; the text restarts at the full period.
    EXPECT_TRUE(Is(view, Look::Partial));
    EXPECT_EQ(view->energyCounter->text, "1");
    EXPECT_EQ(view->timerCounter->text, "5:00");
    EXPECT_EQ(Lives(), 1);
}

TEST_F(EnergyCounterTest, FullLivesShowFullAndNeverAskForTheTimeLeft) {
    NotFirstRun();
    StoreLives(5);
    // Asking for the time left this long after the last charge would log an error.
    StoreLastCharge(LocalTextAgo(400));
    Service();
    engine::LogCapture log;
    auto* view = Make();
    Seconds(3);
    EXPECT_TRUE(Is(view, Look::Full));
    EXPECT_EQ(view->energyCounter->text, "5");
    EXPECT_EQ(view->timerCounter->text, "Full");
    EXPECT_FALSE(log.Contains("TimeLeftUntilNextCharge"));
    EXPECT_EQ(energyState->LastChargeTime(), LocalTextAgo(403));
}

TEST_F(EnergyCounterTest, TakingALifeSwitchesToThePartialLookAtOnceAndStartsTheCountdown) {
    NotFirstRun();
    StoreLives(5);
    StoreLastCharge(LocalTextAgo(100));
    auto& energy = Service();
    auto* view = Make();
    energy.ConsumeEnergy(1);
    EXPECT_TRUE(Is(view, Look::Partial));
    EXPECT_EQ(view->energyCounter->text, "4");
    // A full period has not passed since the last charge: the countdown runs from it.
    Second();
    EXPECT_EQ(view->timerCounter->text, "3:19");
    energy.ConsumeEnergy(4);
    EXPECT_TRUE(Is(view, Look::Empty));
    EXPECT_EQ(view->energyCounter->text, "0");
}

TEST_F(EnergyCounterTest, ACounterShownAgainRefreshesAtOnceAndRecharges) {
    NotFirstRun();
    StoreLives(3);
    StoreLastCharge(LocalTextAgo(0));
    Service();
    engine::LogCapture log;
    auto* view = Make();
    EXPECT_EQ(view->energyCounter->text, "3");
    root->SetActive(false);
    // Lives change while the counter is hidden, without a signal; time passes without a recharge.
    currencies->IncreaseCurrency(Zintar::CurrenciesType::energy, 1);
    Seconds(400);
    EXPECT_EQ(Lives(), 4) << "nothing recharges while no counter is shown";
    EXPECT_EQ(view->timerCounter->text, "5:00");
    root->SetActive(true);
    // The first step of the new routine catches up: one period had passed.
    EXPECT_EQ(Lives(), 5);
    EXPECT_TRUE(Is(view, Look::Full));
    EXPECT_EQ(view->energyCounter->text, "5");
    // The step that charged wrote the time left it computed; the next one sees full lives.
    EXPECT_EQ(view->timerCounter->text, "5:00");
    Second();
    EXPECT_EQ(view->timerCounter->text, "Full");
    EXPECT_EQ(log.Count("EnergyCounterView - OnEnable"), 2u);
}

TEST_F(EnergyCounterTest, WithAMaximumOfZeroTheFullLookWins) {
    RemoveParameter("EnergySystemMaxCharge");
    Service();
    auto* view = Make();
    EXPECT_TRUE(Is(view, Look::Full));
    EXPECT_EQ(view->energyCounter->text, "0");
    EXPECT_EQ(view->timerCounter->text, "Full");
}

TEST_F(EnergyCounterTest, ASeededPlayerIsShownFullAndADestroyedCounterNoLongerListens) {
    Service();
    auto* view = Make();
    EXPECT_TRUE(Is(view, Look::Full)) << "the first read gave the new player full lives";
    const auto heart = view->emptyEnergyList[0];
    engine::DestroyImmediate(root);
    root = nullptr;
    EXPECT_FALSE(heart);
    service->ConsumeEnergy(1);  // would reach the destroyed view if it still listened
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(consumed->ListenerCount(), 1u) << "only the fixture's counter";
}

TEST_F(EnergyCounterTest, ACounterWithoutItsServiceShowsNothingAndRunsNoRoutine) {
    Service();
    engine::LogCapture log;
    auto* view = Make(false);
    view->energySystemService = nullptr;
    root->SetActive(true);
    Seconds(2);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no energy system service"));
    EXPECT_EQ(view->timerCounter->text, "");
}

TEST_F(EnergyCounterTest, ACopyPointsAtItsOwnHeartsAndTexts) {
    Service();
    auto* view = Make(false);
    auto* copyRoot = engine::Instantiate(*root);
    auto* copy = copyRoot->GetComponent<Counter>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->fullEnergyList.size(), 2u);
    EXPECT_EQ(&copy->fullEnergyList[0]->transform().parent()->sceneObject(), copyRoot);
    EXPECT_EQ(&copy->energyCounter->sceneObject().transform().parent()->sceneObject(), copyRoot);
    EXPECT_NE(copy->timerCounter.Get(), view->timerCounter.Get());
    EXPECT_EQ(copy->energySystemService, nullptr) << "a copy is a new, unjoined view";
}

class SyncRequests final : public Zintar::ISyncService {
public:
    int serverTimeRequests = 0;
    int GetMaxProgress() override { return 0; }
    void ReportMaxProgress(int) override {}
    void SyncData() override {}
    void GetServerTime() override { ++serverTimeRequests; }
};

TEST_F(EnergyTest, TheRewardButtonRefreshesTheServerTimeWhenTheApplicationResumes) {
    auto sync = std::make_shared<SyncRequests>();
    serverTime->syncService = sync;
    auto* go = engine::SceneObject::Create("RewardButton");
    auto* view = go->AddComponent<Zintar::RewardButtonView>();
    view->serverTime = serverTime;
    engine::LogCapture log;
    engine::Engine::Instance().SendApplicationPause(true);
    EXPECT_EQ(sync->serverTimeRequests, 0);
    engine::Engine::Instance().SendApplicationPause(false);
    EXPECT_EQ(sync->serverTimeRequests, 1);
    EXPECT_TRUE(log.Contains("RewardButtonView - Requesting refresh of server time"));
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace zintar::testing
