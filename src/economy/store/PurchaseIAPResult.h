#pragma once
// What billing reports for one finished purchase, successful or not. Billing
// builds it from (product, code, error) and raises it with PurchasedIAPSignal;
// the purchase commands hand the same record on with IAPPurchaseDoneSignal.
// A successful record carries the store's transaction id, by which it is
// granted once and confirmed (IBillingService::ConfirmPurchase).
#include <string>
#include <utility>

#include "economy/store/InAppPurchasableItem.h"
#include "economy/store/PurchaseIAPResultCode.h"
#include "contracts/vexa/BillerErrors.h"

namespace Zintar {

class PurchaseIAPResult {
public:
    InAppPurchasableItem purchasedItem;
    PurchaseIAPResultCode result = PurchaseIAPResultCode::Failed;
    BillerErrors error = BillerErrors::NO_ERROR;
    // The store's id of this purchase; empty from a billing that gives none.
    std::string transactionId;

    PurchaseIAPResult() = default;
    PurchaseIAPResult(InAppPurchasableItem product, PurchaseIAPResultCode code, BillerErrors billerError,
                      std::string transaction = {})
        : purchasedItem(std::move(product)), result(code), error(billerError), transactionId(std::move(transaction)) {}
};

}  // namespace Zintar
