/*
 * Injection fills the two signal pointers that the getters hand out, but the operations here only
 * log and never dispatch them.
 */
#include "contracts/vexa/NullBillingService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void NullBillingService::Inject(ioc::Injector& in) {
    in.IntoOptional(purchasedIAPSignal_);
    in.IntoOptional(purchasesRestoredSignal_);
}

void NullBillingService::InitBilling() { engine::Debug::Log("Init Billing"); }

void NullBillingService::PurchaseItem(const std::string& itemId) {
    // The text is passed as a callable, so it is joined only if Log calls it.
    engine::Debug::Log(
        [&] { return "NullBillingService - PurchaseItem : " + itemId + " (no store, no outcome)"; });
}

void NullBillingService::RestorePurchases() {
    engine::Debug::Log("NullBillingService - RestorePurchases (no store, no outcome)");
}

}  // namespace Zintar
