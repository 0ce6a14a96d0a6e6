/*
 * Trades currency for items and credits it back for claims and rewarded videos. An operation looks
 * the item up in the catalogue, then walks its costs one at a time, changing the balance and
 * dispatching currencyStateChanged after each. BuyPack repeats Buy for a whole group, while
 * ClaimFree and GetRewardVideo share CreditCosts. A service that was not injected throws; a
 * missing item or a refused purchase answers false.
 */
#include "economy/storeviews/Store.h"

#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace Zintar {

namespace {

// Throwing keeps a wiring mistake apart from an ordinary refusal, which callers see as false.
void Require(bool present, const char* operation) {
    if (!present) throw std::logic_error(std::string("Store.") + operation + " - a required service was not injected");
}

}  // namespace

void Store::Inject(ioc::Injector& in) {
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(currencyStateChanged);
    in.Into(itemServices);
}

// Checks the catalogue model itself, which is why callers such as Buy leave it out of their own
// Require.
std::shared_ptr<ItemConfigData> Store::Item(const char* operation, const std::string& itemID) const {
    Require(itemConfigModel != nullptr, operation);
    auto item = itemConfigModel->GetItem(itemID);
    if (!item) engine::Debug::LogError(std::string("Store.") + operation + " - no catalogue item with id " + itemID);
    return item;
}

bool Store::Buy(const ItemGroupConfigData& groupData, const std::string& itemID) {
    Require(currencyStateModel && currencyStateChanged && itemServices, "Buy");
    const auto item = Item("Buy", itemID);
    if (!item) return false;
    // Upgrading first and paying what the balances happen to cover would hand
    // out the level unpaid; the costs must all be affordable together.
    if (!currencyStateModel->SufficientCurrencyTotals(item->costs)) {
        engine::Debug::LogWarning("Store.Buy - insufficient currency for item " + itemID);
        return false;
    }
    const bool upgraded = itemServices->UpgradeToNextLevel(groupData, *item);
    bool charged = false;
    for (const auto& cost : item->costs) {
        if (!cost) continue;
        // The model receives its own copy of the cost, so the item's list stays untouched whatever
        // happens to the element.
        charged = currencyStateModel->DecreaseCurrency(std::make_shared<GameElementData>(*cost));
        // Listeners see the balances between charges: an item with two costs dispatches twice.
        currencyStateChanged->Dispatch();
    }
    return charged && upgraded;
}

bool Store::BuyAsIAP(const std::string& groupID, const std::string& itemID) {
    (void)groupID;
    (void)itemID;
    return true;
}

bool Store::CreditCosts(const ItemConfigData& item) {
    Require(currencyStateModel && currencyStateChanged, "CreditCosts");
    bool credited = false;
    for (const auto& cost : item.costs) {
        if (!cost) continue;
        credited = currencyStateModel->IncreaseCurrency(std::make_shared<GameElementData>(*cost));
        currencyStateChanged->Dispatch();
    }
    return credited;
}

void Store::OpenPageFor(const std::string& itemID) const {
    if (itemID == "FollowFb" || itemID == "LikeFb")
        engine::Application::OpenURL(facebookPageUrl);
    else if (itemID == "FollowInstagram")
        engine::Application::OpenURL(instagramPageUrl);
    else if (itemID == "FollowTwitter")
        engine::Application::OpenURL(twitterPageUrl);
}

bool Store::ClaimFree(const std::string& itemID) {
    Require(inventoryStateModel != nullptr, "ClaimFree");
    const auto item = Item("ClaimFree", itemID);
    if (!item) return false;
    OpenPageFor(itemID);
    // Must come before the credit, or every repeated claim would pay out again.
    if (inventoryStateModel->HasItem(itemID)) return false;
    // The three steps run before their answers are combined, so a false from one does not skip the
    // next.
    const bool credited = CreditCosts(*item);
    const bool added = inventoryStateModel->IncreaseQuantity(itemID, 1);
    const bool inUse = inventoryStateModel->SetItemInUse(itemID);
    return credited && added && inUse;
}

bool Store::GetRewardVideo(const std::string& itemID) {
    const auto item = Item("GetRewardVideo", itemID);
    return item && CreditCosts(*item);
}

bool Store::BuyPack(const std::string& groupID) {
    Require(itemGroupConfigModel != nullptr, "BuyPack");
    const auto group = itemGroupConfigModel->GetGroup(groupID);
    // Without this check an empty group would pass the loop untouched and answer true.
    if (!group || group->items.empty()) {
        engine::Debug::LogError("Store.BuyPack - no item group with items has the id " + groupID);
        return false;
    }
    bool all = true;
    // Buy stands left of the && so that it runs even after an earlier item failed. With a first
    // item too expensive and a second affordable, the second is still bought and the answer is
    // false.
    for (const auto& itemId : group->items) all = Buy(*group, itemId) && all;
    return all;
}

}  // namespace Zintar
