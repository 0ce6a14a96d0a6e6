#pragma once
// The answer of every store purchase: a code, and the billing result when the
// purchase went through billing (null otherwise).
#include <memory>
#include <string>

#include "contracts/economy/BuyItemResultCode.h"
#include "economy/store/PurchaseIAPResult.h"

namespace Zintar {

class BuyItemResult {
public:
    BuyItemResultCode resultCode = BuyItemResultCode::Success;
    std::shared_ptr<PurchaseIAPResult> purchaseIAPResult;

    BuyItemResult() = default;
    explicit BuyItemResult(BuyItemResultCode code, std::shared_ptr<PurchaseIAPResult> billingResult = nullptr)
        : resultCode(code), purchaseIAPResult(std::move(billingResult)) {}
};

// The member's name ("Success", "InsufficientCurrency", ...); for a value
// without a member, its number.
std::string ToString(BuyItemResultCode code);

}  // namespace Zintar
