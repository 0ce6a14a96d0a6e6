// Names of the store's enumerations, as the log lines write them.
#include <string>

#include "economy/store/BuyItemResult.h"
#include "economy/store/CurrencyType.h"
#include "economy/store/PurchaseIAPResultCode.h"

namespace Zintar {

// The switch has no default label, which lets a compiler warn when a new enumerator is left out.
std::string ToString(PurchaseIAPResultCode code) {
    switch (code) {
        case PurchaseIAPResultCode::Success: return "Success";
        case PurchaseIAPResultCode::Cancelled: return "Cancelled";
        case PurchaseIAPResultCode::Failed: return "Failed";
    }
    // A value outside the enumerators is written as its number, so a cast 7 gives "7".
    return std::to_string(static_cast<int>(code));
}

// Not just for logs: AnyItemAvailableToBuy compares these names with cost keys, so a changed
// spelling changes which items pass its filter.
std::string ToString(CurrencyType type) {
    switch (type) {
        case CurrencyType::AutoDetect: return "AutoDetect";
        case CurrencyType::VirtualCurrency: return "VirtualCurrency";
        case CurrencyType::HardCurrency: return "HardCurrency";
    }
    return std::to_string(static_cast<int>(type));
}

// Names the result code in the log lines BuyItemPack and BuyUpgrade write when a purchase fails.
std::string ToString(BuyItemResultCode code) {
    switch (code) {
        case BuyItemResultCode::Success: return "Success";
        case BuyItemResultCode::RestrictionsNotMet: return "RestrictionsNotMet";
        case BuyItemResultCode::InsufficientCurrency: return "InsufficientCurrency";
        case BuyItemResultCode::InAppPurchaseFailed: return "InAppPurchaseFailed";
        case BuyItemResultCode::Error: return "Error";
    }
    return std::to_string(static_cast<int>(code));
}

}  // namespace Zintar
