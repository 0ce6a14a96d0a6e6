#pragma once
// Grants a watched video's Currency or Item reward; other kinds are ignored.
// Bound in the main context to RewardedAdResultSignal, whose instance the
// game context replaces at start-up, so in the game it never runs: the
// listener that asked for the video grants its reward itself.
#include <memory>

#include "contracts/economy/GameElementData.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class RewardedAdResultHandlerCommand final : public ioc::Command {
public:
    bool rewardedAdWatched = false;
    std::shared_ptr<GameElementData> reward;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
