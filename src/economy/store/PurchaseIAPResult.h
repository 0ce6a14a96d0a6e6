#pragma once
// What billing reports for one finished purchase, successful or not. Billing
// builds it from (product, code, error) and raises it with PurchasedIAPSignal;
// the purchase commands hand the same record on with IAPPurchaseDoneSignal.
#include "economy/store/InAppPurchasableItem.h"
#include "economy/store/PurchaseIAPResultCode.h"
#include "contracts/vexa/BillerErrors.h"

namespace Zintar {

class PurchaseIAPResult {
public:
    InAppPurchasableItem purchasedItem;
    PurchaseIAPResultCode result = PurchaseIAPResultCode::Failed;
    BillerErrors error = BillerErrors::NO_ERROR;

    PurchaseIAPResult() = default;
    PurchaseIAPResult(InAppPurchasableItem product, PurchaseIAPResultCode code, BillerErrors billerError)
        : purchasedItem(std::move(product)), result(code), error(billerError) {}
};

}  // namespace Zintar
