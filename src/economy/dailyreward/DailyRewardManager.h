#pragma once
// The map's daily reward: when the map scene starts it decides whether the
// next day of the "dailyReward" schedule may be offered and, if so, opens the
// daily reward popup a moment later. The map also asks it (IsAvailable) to
// hold back its pin animation while the popup comes.
//
// The reward is offered from the player's second calendar day on (two
// preferences remember the day of the first check), only online, and only
// when the schedule's waiting time has passed; a player who skipped a whole
// calendar day starts the schedule again at day 1.
#include <memory>
#include <string>

#include "economy/rewardservice/RewardService.h"
#include "economy/rewards/RewardStateModel.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Routine.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "server/reachability/NetworkCheck.h"
#include "server/time/ServerTime.h"

namespace Zintar {

class DailyRewardManager final : public engine::CopyableComponent<DailyRewardManager, GameView> {
public:
    static constexpr const char* PopupPath = "Prefabs/Popup/Map/DailyRewardPopUp";
    static constexpr const char* PresentDayKey = "presentDay";
    static constexpr const char* OneDayPassKey = "oneDayPass";
    // Game seconds between the map's start and the popup.
    static constexpr float ShowDelaySeconds = 0.3f;

    std::shared_ptr<RewardService> rewardService;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<DailyRewardModalStarted> dailyRewardModalStarted;
    std::shared_ptr<ServerTime> serverTime;
    // The reachability probe; without one the reward counts as offline.
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<RewardStateModel> rewardStateModel;

    std::string dailyRewardConfigID = "dailyReward";
    // The day of the month stored at the first check.
    int startDay = 0;
    // Whether the day of the month has changed since the first check.
    bool oneDayPassFromStart = false;

    DailyRewardManager() = default;
    // A copy is a new manager: it decides again when it starts.
    DailyRewardManager(const DailyRewardManager& other);

    void Inject(ioc::Injector& in) override;

    // Whether the daily reward popup is to be offered now (see the class comment).
    bool IsAvailable();
    // Opens the daily reward popup in front of the current one and announces it.
    void ShowDailyRewardPanel();
    // Waits ShowDelaySeconds of game time, then ShowDailyRewardPanel.
    static engine::Routine WaitToShowDailyReward(engine::Ref<DailyRewardManager> manager);

protected:
    void OnStart() override;
};

}  // namespace Zintar
