#pragma once
// The daily-reward popup: the schedule "dailyReward" as a row of day tickets,
// today's reward to collect, or to collect twice after a watched video. When
// no reward is due (or the day has not turned) it only shows the schedule.
//
// Rules:
// - A plain view: it does not answer the back button; it listens while enabled.
// - Collect claims the schedule's next entry through the reward service
//   (which grants it); a watched double claims it the same way and grants the
//   requested reward once more, so the day's reward arrives exactly twice. A
//   video not watched closes the popup with nothing granted: the reward stays due.
// - Each collect is reported as the reward collected; a double reports twice
//   the requested value with the double flag (once, not a second plain report).
// - Indexes are guarded: a history longer than the schedule shows the last
//   entry, and tickets beyond the ticket row are passed over.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/dailyreward/DailyRewardTicket.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/rewardservice/RewardService.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class ModalPopupDailyReward final : public engine::CopyableComponent<ModalPopupDailyReward, GameView> {
public:
    static constexpr const char* dailyRewardConfigID = "dailyReward";

    std::vector<engine::Ref<DailyRewardTicket>> rewardGrid;
    engine::Ref<engine::Button> doubleButton, collectButton, okButton;
    engine::Ref<engine::Animator> animator;

    std::vector<std::int32_t> dayspass;
    int presentday = 0;
    GameElementList rewardsLocal;
    std::shared_ptr<GameElementData> todayRewardForCollect;
    bool oneDayPassFromStart = false;

    std::shared_ptr<RewardService> rewardService;
    std::shared_ptr<RewardStateModel> rewardStateModel;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SoundManager> soundManager;                      // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;    // optional
    std::shared_ptr<DailyRewardModalStarted> dailyRewardModalStarted;
    std::shared_ptr<DailyRewardAnimationOutFinished> dailyRewardAnimationOutFinished;
    std::shared_ptr<RewardedAdReadySignal> rewardedAdReadySignal;
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;

    ModalPopupDailyReward() = default;
    ModalPopupDailyReward(const ModalPopupDailyReward& other)
        : CopyableComponent(other),
          rewardGrid(other.rewardGrid),
          doubleButton(other.doubleButton),
          collectButton(other.collectButton),
          okButton(other.okButton),
          animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnDailyRewardPopUpStarted();
    void OnClickHandlerCollect();
    void OnClickHandlerDouble();
    void OnClickHandlerClose();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void CollectDoubleReward(bool watched, std::shared_ptr<GameElementData> reward);
    void OnAnimationOutFinished();
    void OnAdReady(bool ready);
    void ShowCollected(int day);
    void Trigger(const char* trigger);
    void Subscribe();
    void Unsubscribe();
    void StopListeningToVideo();
    void ReportCollected(std::int32_t amount, const std::string& currency, bool doubled);
    DailyRewardTicket* Ticket(int index) const;

    bool subscribed_ = false, listeningToVideo_ = false;
};

}  // namespace Zintar
