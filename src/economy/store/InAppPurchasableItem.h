#pragma once
// The product billing reports for a purchase. The economy reads only its id,
// the app store's product id; billing fills the rest from the store.
#include <string>

namespace Zintar {

class InAppPurchasableItem {
public:
    std::string id;
    std::string name;
    std::string description;
    // The localized price as decimal text.
    std::string localizedPrice;
    std::string receipt;
    std::string transactionId;
    // ISO 4217 code.
    std::string currency;
    bool isSubscription = false;

    InAppPurchasableItem() = default;
    explicit InAppPurchasableItem(std::string productId) : id(std::move(productId)) {}
};

}  // namespace Zintar
