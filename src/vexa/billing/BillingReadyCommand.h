#pragma once
// Billing is ready: on Android the owned products are asked for again
// (RestorePurchases); elsewhere nothing more. Bound to no signal yet: the
// billing-initialised report does not reach the game.
#include <memory>

#include "contracts/vexa/IBillingService.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class BillingReadyCommand final : public GameCommand {
public:
    std::shared_ptr<IBillingService> billingService;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
