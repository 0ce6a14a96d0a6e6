#pragma once
// The store: buys one catalogue item or one item group. Every purchase
// answers with a promise that is always resolved, never rejected; failures
// are result codes.
#include <string>

#include "economy/store/BuyItemResult.h"
#include "economy/store/CurrencyType.h"
#include "platform/promise/Promise.h"

namespace Zintar {

class IStoreManager {
public:
    virtual ~IStoreManager() = default;
    // Already resolved when paid with costs or failed at once; resolved when
    // billing reports for an in-app purchase.
    virtual promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType currencyType) = 0;
    // Resolved after the purchase of the item that stands for the group and,
    // on success, after the group's grant.
    virtual promise::Promise<BuyItemResult> BuyItemGroup(const std::string& itemGroupId) = 0;
    // Whether the player can afford some item not yet owned.
    virtual bool AnyItemAvailableToBuy(CurrencyType currencyType) = 0;
};

}  // namespace Zintar
