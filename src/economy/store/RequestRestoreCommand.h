#pragma once
// Asks billing to restore purchases (on RequestRestoreSignal) and holds
// itself until the next PurchasesRestoredSignal.
#include <memory>

#include "contracts/economy/StoreSignals.h"
#include "kernel/ioc/GameCommand.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar {

class RequestRestoreCommand final : public GameCommand {
public:
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<PurchasesRestoredSignal> purchasedRestoredSignal;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void OnPurchasesRestored();
};

}  // namespace Zintar
