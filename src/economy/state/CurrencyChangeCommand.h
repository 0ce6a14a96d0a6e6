#pragma once
// What the currency increasing and decreasing commands share: each runs on its
// signal before the balance changes and holds the amount and the analytics
// sink, but calls nothing on the sink: no currency event is sent from here.
#include <memory>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/economy/GameElementData.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class CurrencyChangeCommand : public GameCommand {
public:
    // Injected: the signal's amount, and the analytics sink when one is bound
    // (optional, so a change made before the start-up binds the sink never
    // fails its dispatch).
    std::shared_ptr<GameElementData> amount;
    std::shared_ptr<IAnalyticsService> analyticsService;

    void Inject(ioc::Injector& in) override;
    void Execute() override {}

protected:
    CurrencyChangeCommand() = default;
};

}  // namespace Zintar
