#pragma once
// The product billing reports for a purchase. The economy reads only its id,
// the app store's product id.
#include <string>

namespace Zintar {

class InAppPurchasableItem {
public:
    std::string id;

    InAppPurchasableItem() = default;
    explicit InAppPurchasableItem(std::string productId) : id(std::move(productId)) {}
};

}  // namespace Zintar
