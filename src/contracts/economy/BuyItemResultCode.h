#pragma once
// The outcome of a store purchase.

namespace Zintar {

enum class BuyItemResultCode : int {
    Success = 0,
    RestrictionsNotMet = 1,
    InsufficientCurrency = 2,
    InAppPurchaseFailed = 3,
    Error = 4,
};

}  // namespace Zintar
