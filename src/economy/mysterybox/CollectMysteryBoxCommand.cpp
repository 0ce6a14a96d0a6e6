/*
 * Checks that the injected item is a box backed by a mystery-box schedule, then draws, spends and
 * announces in that order. Each failed check logs an error and returns, so nothing is drawn, spent
 * or dispatched. The draw result steers the last two steps: its entry id decides whether the box
 * is spent, and its rewards travel in the signal.
 */
#include "economy/mysterybox/CollectMysteryBoxCommand.h"

#include <vector>

namespace Zintar {

void CollectMysteryBoxCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(mysteryBoxItem);
    in.Into(rewardService);
    in.Into(rewardConfigModel);
    in.Into(rewardItemConfigModel);
    in.Into(inventoryStateModel);
    in.Into(collectGameElementsSignal);
    in.Into(mysteryBoxOpenedSignal);
}

void CollectMysteryBoxCommand::Execute() {
    logger->Log(Tag(), "Execute");
    if (!mysteryBoxItem) {
        logger->LogError(Tag(), "CollectMysteryBox - no box item to open");
        return;
    }
    rewardId = mysteryBoxItem->itemTypeKey;
    reward = rewardConfigModel->GetById(rewardId);
    if (mysteryBoxItem->itemType != ItemType::Reward) {
        logger->LogError(Tag(), "CollectMysteryBox - input item is not of reward type : " + mysteryBoxItem->id);
        return;
    }
    if (!reward) {
        logger->LogError(Tag(), "Cannot find reward with id : " + rewardId);
        return;
    }
    if (reward->rewardType != RewardType::MysteryBox) {
        logger->LogError(Tag(), "Attempted to collect mystery box using a reward of a different type. Reward Id: " +
                                    rewardId);
        return;
    }

    // The ids of all entries of the schedule go into the draw; none is filtered out here.
    std::vector<std::string> entryIds;
    for (const auto& entry : rewardItemConfigModel->GetRewards(rewardId)) entryIds.push_back(entry.id);
    RewardData drawn = rewardService->CollectRandomReward(rewardId, entryIds, true);

    // Spent only for a granted entry: a draw that granted nothing leaves the box to open again.
    if (!drawn.rewardItemId.empty()) inventoryStateModel->DecreaseQuantity(mysteryBoxItem->id, 1);
    // Dispatched even when nothing was granted, so listeners also hear of an empty draw.
    mysteryBoxOpenedSignal->Dispatch(std::make_shared<MysteryBoxData>(drawn.rewards, drawn.rewardItemId));
}

}  // namespace Zintar
