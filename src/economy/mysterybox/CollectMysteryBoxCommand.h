#pragma once
// Opens one mystery box: draws one entry of the box's reward schedule by
// weight through the reward service (which grants it through the collect
// path and records the claim), spends the box, and announces the result to
// the mystery-box popup.
//
// The box is spent only when the draw granted an entry; when it granted
// nothing (the schedule is not eligible, or no entry was reached) the box
// stays in the inventory and MysteryBoxOpenedSignal carries no rewards.
#include <memory>
#include <string>

#include "economy/catalogue/ItemConfigData.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewardservice/RewardService.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/RewardSignals.h"
#include "economy/state/InventoryStateModel.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class CollectMysteryBoxCommand final : public GameCommand {
public:
    // The signal's payload: the box item.
    std::shared_ptr<ItemConfigData> mysteryBoxItem;
    std::shared_ptr<RewardService> rewardService;
    std::shared_ptr<RewardConfigModel> rewardConfigModel;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<MysteryBoxOpenedSignal> mysteryBoxOpenedSignal;

    // The box's reward schedule id and the schedule looked up.
    std::string rewardId;
    std::shared_ptr<RewardConfigData> reward;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
