/*
 * Logs the video's result, then routes the reward by its type to the model that stores it:
 * Currency to the currency state, Item to the inventory state.
 */
#include "vexa/ads/RewardedAdResultHandlerCommand.h"

#include <string>

#include "platform/engine/Debug.h"

namespace Zintar {

void RewardedAdResultHandlerCommand::Inject(ioc::Injector& in) {
    in.Into(rewardedAdWatched);
    in.Into(reward);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
}

void RewardedAdResultHandlerCommand::Execute() {
    engine::Debug::Log(std::string("RewardedAdResultHandlerCommand.Execute - watched ad result:") +
                       (rewardedAdWatched ? "True" : "False"));
    // Past this line reward is non-null, which the type tests rely on; the log above has already
    // recorded an unwatched video.
    if (!rewardedAdWatched || !reward) return;
    if (reward->type == GameElementType::Currency) {
        currencyStateModel->IncreaseCurrency(reward);
    } else if (reward->type == GameElementType::Item) {
        inventoryStateModel->IncreaseQuantity(reward);
    }
}

}  // namespace Zintar
