#pragma once
// Billing's error codes (5 is not used).

namespace Zintar {

enum class BillerErrors : int {
    NO_ERROR = 0,
    PURCHASING_UNAVAILABLE = 1,
    ATTEMPTING_TO_PURCHASE_PRODUCT_WITH_SAME_RECEIPT = 2,
    PAYMENT_DECLINED = 3,
    PRODUCT_UNAVAILABLE = 4,
    APP_NOT_KNOWN = 6,
    NO_PRODUCTS_AVAILABLE = 7,
    UNKNOWN = 8,
};

}  // namespace Zintar
