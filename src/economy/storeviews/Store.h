#pragma once
// A second purchase service of the game context, beside the store manager
// (which the shop buys through): buying an item of a group with its coin
// costs, free claims that open the publisher's social pages, credits for a
// rewarded video and packs bought item by item. Every answer is a bool.
#include <memory>
#include <string>

#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "contracts/economy/CurrencySignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class Store {
public:
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<ItemServices> itemServices;

    // The publisher's pages that the free claims open (settings of this service).
    std::string facebookPageUrl = "https://www.facebook.com/zintargames";
    std::string instagramPageUrl = "https://www.instagram.com/zintargames";
    std::string twitterPageUrl = "https://twitter.com/zintargames";

    void Inject(ioc::Injector& in);

    // Makes the item the group's next level and charges its costs, each
    // followed by currencyStateChanged. Only when the balances cover all the
    // costs together: otherwise nothing is upgraded or charged and the answer
    // is false. True when the upgrade and the last charge succeeded (false
    // for an item without costs).
    bool Buy(const ItemGroupConfigData& groupData, const std::string& itemID);
    // Does nothing and answers true.
    bool BuyAsIAP(const std::string& groupID, const std::string& itemID);
    // Opens the item's social page ("FollowFb", "LikeFb", "FollowInstagram",
    // "FollowTwitter"), even when claimed before; then, for an item not yet
    // owned, credits its costs (each followed by currencyStateChanged) and
    // adds one of it in use. True when the last credit and the inventory
    // changes succeeded; false for an owned item (nothing credited) or an
    // item without costs.
    bool ClaimFree(const std::string& itemID);
    // Credits each cost of the item, each followed by currencyStateChanged:
    // the last credit's answer; false when the item has no costs.
    bool GetRewardVideo(const std::string& itemID);
    // Buy of each item of the group, in group order: true when every one
    // answered true; false for a missing group or one without items.
    bool BuyPack(const std::string& groupID);

private:
    // The catalogue copy; none, reported, for an id the catalogue lacks.
    std::shared_ptr<ItemConfigData> Item(const char* operation, const std::string& itemID) const;
    // Credits each cost; false when there is none.
    bool CreditCosts(const ItemConfigData& item);
    void OpenPageFor(const std::string& itemID) const;
};

}  // namespace Zintar
