/*
 * Joins the item catalogue, the item groups, the inventory, the map state and the balances to
 * answer what a shop shows, what a player can buy and which level comes next. Group questions
 * start from a group record, resolve its ids through the catalogue and compare them with the
 * inventory; buying questions start from all items and strike out those that do not fit. Changes
 * to ownership and use go to the inventory model, and unlocks to the map model. The last part
 * places pictures, using an image holder that is looked up in the active scene and kept. The
 * models must be injected before the methods that use them are called.
 */
#include "economy/items/ItemServices.h"

#include <algorithm>

#include "foundation/debug/Debugger.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The key alone is compared, whatever the restriction's type. Empty entries are skipped.
bool HasRestrictionKeyed(const ItemConfigData& item, const std::string& key) {
    return std::any_of(item.restrictions.begin(), item.restrictions.end(),
                       [&key](const auto& restriction) { return restriction && restriction->key == key; });
}

// Rows with equal indexes keep their earlier order in both directions, since the sort is stable
// and each comparison is strict. The comparison dereferences the rows, so null entries must be
// removed beforehand.
template <class Row>
void SortByIndex(std::vector<Row>& rows, ItemServices::SortOrder order) {
    std::stable_sort(rows.begin(), rows.end(), [order](const Row& a, const Row& b) {
        return order == ItemServices::SortOrder::DESC ? a->index > b->index : a->index < b->index;
    });
}

// The first entry with the id decides, even when a later one has the same id. A missing property
// and a property without a value both give "".
std::string FirstPropertyValue(const std::vector<GenericPropertyData>& properties, const std::string& propertyID) {
    for (const auto& property : properties)
        if (property.id == propertyID) return property.value.value_or("");
    return "";
}

}  // namespace

void ItemServices::Inject(ioc::Injector& in) {
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(inventoryStateModel);
    in.Into(mapStateModel);
    in.Into(currencyStateModel);
    in.Into(collectibleConfigModel);
}

// --- Start-up and scene --------------------------------------------------

void ItemServices::UnlockDefaultShopItems() {
    // This is a reference to the game-wide selection, so the assignments below change it directly
    // and no write back is needed.
    auto& hero = GameDefinitions::selectedCheater();
    for (const auto& group : itemGroupConfigModel->GetAllGroups()) {
        for (const auto& property : group->properties) {
            // The presence of the property is what counts; its value is not read.
            if (property.id != UnlockOnStartProperty) continue;
            if (!mapStateModel->ItemIsUnlocked(group->id)) mapStateModel->AddToUnlocked(group->id);
            // Groups outside the two costume categories are finished once they are unlocked;
            // costume groups go on to have their items handed out.
            const bool dusko = group->category == "DuskoCostumes";
            if (!dusko && group->category != "QuilloCostumes") continue;
            for (const auto& itemId : group->items) {
                // Owned items are passed over, so running this again neither raises their quantity
                // nor changes the costume in use or the selected hero.
                if (inventoryStateModel->HasItem(itemId)) continue;
                inventoryStateModel->IncreaseQuantity(itemId, 1);
                // Items of the other costume category are added to the inventory but not put in
                // use, and they leave the selected hero alone.
                if (dusko) {
                    hero = GameDefinitions::Cheaters::DUSKO;
                    inventoryStateModel->SetItemInUse(itemId);
                }
            }
        }
    }
    // With no hero chosen yet, the choice is read from what the player has in use. Items are tried
    // in inventory order, and the first id containing one of the two names ends the search.
    if (hero == GameDefinitions::Cheaters::NONE) {
        for (const auto& item : inventoryStateModel->GetItemsInUse()) {
            if (item->itemConfigId.find("Dusko") != std::string::npos) {
                hero = GameDefinitions::Cheaters::DUSKO;
                break;
            }
            if (item->itemConfigId.find("Quillo") != std::string::npos) {
                hero = GameDefinitions::Cheaters::VOSSA;
                break;
            }
        }
    }
    // A player with no matching item in use still needs a hero, so the selection is not NONE when
    // this method returns.
    if (hero == GameDefinitions::Cheaters::NONE) hero = GameDefinitions::Cheaters::DUSKO;
}

// Both scenes take their pictures from the map holder, so a further scene of that kind has to be
// added here. The names are matched exactly.
bool ItemServices::IsMapScene(const std::string& sceneName) { return sceneName == "Map" || sceneName == "Corridor"; }

// Can be called repeatedly: a holder already held is kept, and one that was not found is looked
// for again. SetImageOnItemHolder relies on this when it needs a holder and has none. In scenes
// with other names nothing is looked up.
void ItemServices::Init() {
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (IsMapScene(scene)) {
        if (mapImagesHolder) return;
        if (auto* object = engine::SceneObject::Find("MapImagesHolder"))
            mapImagesHolder = engine::Ref<MapImagesHolder>(object->GetComponent<MapImagesHolder>());
    } else if (scene == "Game") {
        if (levelImagesHolder) return;
        if (auto* object = engine::SceneObject::Find("LevelImagesHolder"))
            levelImagesHolder = engine::Ref<LevelImagesHolder>(object->GetComponent<LevelImagesHolder>());
    }
}

// --- Groups and levels ---------------------------------------------------

bool ItemServices::isUpgradebale(const ItemGroupConfigData& groupData) const {
    // A property marks a group as upgradeable here, while ItemGroupConfigModel goes by the group's
    // type. The two are set separately in the data, so a group needs both to work with the methods
    // of both classes.
    return std::any_of(groupData.properties.begin(), groupData.properties.end(),
                       [](const GenericPropertyData& property) { return property.id == UpgradeableProperty; });
}

// The level is the number of owned items, not the position of the highest one. Owning the first
// and third of three levels gives 2.
int ItemServices::GetLevelOfItem(const ItemGroupConfigData& groupData) const {
    if (!isUpgradebale(groupData)) return 0;
    return static_cast<int>(std::count_if(groupData.items.begin(), groupData.items.end(),
                                          [this](const std::string& id) { return inventoryStateModel->HasItem(id); }));
}

// An upgradeable group with an empty item list counts as fully upgraded, because all_of is true
// for an empty range.
bool ItemServices::isMaxLevelReached(const ItemGroupConfigData& groupData) const {
    if (!isUpgradebale(groupData)) return false;
    return std::all_of(groupData.items.begin(), groupData.items.end(),
                       [this](const std::string& id) { return inventoryStateModel->HasItem(id); });
}

// The loop does not stop at a match, so when several owned levels are in use the one latest in the
// group's list wins. GetUsedItemId in the group model instead takes the first in inventory order.
// The pointer refers into the group's own list, which stays unchanged here.
ItemServices::ItemPtr ItemServices::GetInUsePower(const ItemGroupConfigData& groupData) const {
    if (!isUpgradebale(groupData)) return nullptr;
    const std::string* inUse = nullptr;
    for (const auto& id : groupData.items)
        if (inventoryStateModel->HasItem(id) && inventoryStateModel->ItemInUse(id)) inUse = &id;
    return inUse ? itemConfigModel->GetItem(*inUse) : nullptr;
}

// Items are ordered by their own index, not by their place in the group's id list. The result can
// be shorter than that list, since ids without a catalogue row are logged and dropped.
std::vector<ItemServices::ItemPtr> ItemServices::GetSortedListItem(const ItemGroupConfigData& groupData,
                                                                   SortOrder order) const {
    std::vector<ItemPtr> items;
    items.reserve(groupData.items.size());
    for (const auto& id : groupData.items) {
        if (auto item = itemConfigModel->GetItem(id)) {
            items.push_back(std::move(item));
        } else {
            engine::Debug::LogError("ItemServices - the group " + groupData.id + " names the item " + id +
                                    " that the catalogue does not have; it is left out");
        }
    }
    SortByIndex(items, order);
    return items;
}

// Works on the caller's list in place. Empty entries have to go first because the sort reads the
// index through each pointer, so the list may come back shorter.
void ItemServices::SortGroupListItems(std::vector<GroupRow>& groupConfigDataList, SortOrder order) const {
    std::erase(groupConfigDataList, nullptr);
    SortByIndex(groupConfigDataList, order);
}

void ItemServices::SortGroupListItems(std::vector<std::shared_ptr<ItemGroupConfigData>>& groupConfigDataList,
                                      SortOrder order) const {
    std::erase(groupConfigDataList, nullptr);
    SortByIndex(groupConfigDataList, order);
}

// Picks the lowest level not yet owned, or the highest one when all are owned. With levels 1 to 3
// and only level 1 owned, that is level 2. For a group that is not upgradeable, ownership plays no
// part and the item with the highest index is returned.
ItemServices::ItemPtr ItemServices::GetItemForRefreshOrUnlock(const ItemGroupConfigData& groupData) const {
    const auto items = GetSortedListItem(groupData, SortOrder::ASC);
    if (items.empty()) return nullptr;
    if (isUpgradebale(groupData)) {
        for (const auto& item : items)
            if (!inventoryStateModel->HasItem(item->id)) return item;
    }
    return items.back();
}

// Uses the number of owned items as a position, so two owned levels out of three give the third.
// This agrees with GetItemForRefreshOrUnlock while levels are owned in index order without gaps.
// For a group that is not upgradeable the two differ: this one returns the item with the lowest
// index.
ItemServices::ItemPtr ItemServices::GetItemForPopulate(const ItemGroupConfigData& groupData) const {
    const auto items = GetSortedListItem(groupData, SortOrder::ASC);
    if (items.empty()) return nullptr;
    if (!isUpgradebale(groupData)) return items.front();
    const auto level = static_cast<std::size_t>(std::max(0, GetLevelOfItem(groupData)));
    // The level equals the list size once everything is owned, and can exceed it when ids were
    // dropped for lack of a catalogue row, so the last item stands in for both.
    return level < items.size() ? items[level] : items.back();
}

// Takes the other owned levels out of use, then adds the new item in its catalogue quantity and
// puts it in use. There is no rollback: on false, some of these steps may already have taken
// effect. Neither the price nor the level order is checked here, so the caller must have settled
// both.
bool ItemServices::UpgradeToNextLevel(const ItemGroupConfigData& groupData, const ItemConfigData& itemData) {
    bool lastPutOutOfUse = true;
    if (isUpgradebale(groupData)) {
        for (const auto& id : groupData.items) {
            // The new item is left alone here because it is put in use further down anyway.
            if (id == itemData.id) continue;
            if (inventoryStateModel->HasItem(id) && inventoryStateModel->ItemInUse(id))
                lastPutOutOfUse = inventoryStateModel->SetItemUnUsed(id);
        }
    }
    // Both calls are made even when the first fails.
    const bool increased = inventoryStateModel->IncreaseQuantity(itemData.id, itemConfigModel->GetQuantity(itemData.id));
    const bool inUse = inventoryStateModel->SetItemInUse(itemData.id);
    return increased && inUse && lastPutOutOfUse;
}

// An item can belong to several groups, and each is listed once, ascending by group index. The
// rows are shared with the model, not copied.
std::vector<ItemServices::GroupRow> ItemServices::GetGroupIdsForGivenId(const std::string& itemId) const {
    std::vector<GroupRow> groups;
    for (const auto& group : itemGroupConfigModel->GetAllGroups())
        if (Contains(group->items, itemId)) groups.push_back(group);
    return groups;
}

// --- Buyability ----------------------------------------------------------

bool ItemServices::HasSufficientCurrencyForItem(const ItemConfigData& item) const {
    // A price is paid as a whole, so entries of one key are summed: the mark
    // never shows an item as buyable that the balances cannot pay.
    if (!item.costs.empty() && currencyStateModel->SufficientCurrencyTotals(item.costs)) return true;
    // Either price is enough on its own, and the two are not mixed. An item with neither a cost
    // nor an alternative cost gives false, so free items do not count as affordable.
    return !item.alternativeCosts.empty() && currencyStateModel->SufficientCurrencyTotals(item.alternativeCosts);
}

// Starts with the whole catalogue and narrows it: owned items, other currencies, then the rules of
// the place that asks, and last whether the balances suffice. The ids that remain keep the order
// in which the catalogue listed the items.
std::vector<std::string> ItemServices::GetItemsAvailableToBuy(CheckAvailabilityIn checkAvailabilityIn,
                                                              Currency currency) const {
    auto items = itemConfigModel->GetAllItems();

    // Owned items are never offered, whatever their quantity.
    if (const auto inventory = inventoryStateModel->GetState()) {
        for (const auto& owned : inventory->items) {
            if (!owned) continue;
            auto it = std::find_if(items.begin(), items.end(),
                                   [&owned](const auto& item) { return item->id == owned->itemConfigId; });
            if (it != items.end()) items.erase(it);
        }
    }

    // Priced in another currency (in any of its costs): not for this one.
    const std::string currencyKey = ToString(currency);
    // The alternative price is held to the same currency. An item costing SOFT with a HARD
    // alternative is therefore dropped for SOFT because of the alternative, and for HARD because
    // of the main price. Items with no costs pass here and are dropped in the last step.
    std::erase_if(items, [&currencyKey](const auto& item) {
        const auto otherKey = [&currencyKey](const auto& cost) { return cost && cost->key != currencyKey; };
        return std::any_of(item->costs.begin(), item->costs.end(), otherKey) ||
               std::any_of(item->alternativeCosts.begin(), item->alternativeCosts.end(), otherKey);
    });

    if (checkAvailabilityIn == CheckAvailabilityIn::CHARACTER_SELECTION) {
        std::erase_if(items, [this](const auto& item) { return !Contains(characterSelectionCategories_, item->category); });
        // An item that requires the FbConnectId item is not offered on this screen, even to a
        // player who already owns that item.
        std::erase_if(items, [](const auto& item) {
            return std::any_of(item->restrictions.begin(), item->restrictions.end(), [](const auto& restriction) {
                return restriction && restriction->type == GameElementType::Item && restriction->key == FbConnectId;
            });
        });
    } else if (checkAvailabilityIn == CheckAvailabilityIn::SHOP) {
        std::erase_if(items, [this](const auto& item) { return !Contains(shopCategories_, item->category); });
        // An item whose own-category group is still locked waits for the unlock.
        for (std::size_t i = items.size(); i-- > 0;) {
            // The walk runs from the back, so erasing an entry shifts just those already checked.
            // The reference is not used after the erase, which would leave it pointing at another
            // item or past the end.
            const auto& item = items[i];
            const auto groups = GetGroupIdsForGivenId(item->id);
            const bool locked = std::any_of(groups.begin(), groups.end(), [this, &item](const GroupRow& group) {
                // A locked group of a different category does not hold the item back. Among groups
                // of the item's own category, a single locked one is enough to drop it, and an
                // item in no such group stays.
                return group->category == item->category && !mapStateModel->ItemIsUnlocked(group->id);
            });
            if (locked) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::vector<std::string> ids;
    for (const auto& item : items)
        if (itemConfigModel->HasAnyCosts(*item) && HasSufficientCurrencyForItem(*item)) ids.push_back(item->id);
    return ids;
}

// HARD and SOFT are asked for alone; any other currency value means either of the two. SOFT is
// tried first, and HARD is not computed once SOFT has an item.
bool ItemServices::AnyItemAvailableToBuy(CheckAvailabilityIn checkAvailabilityIn, Currency currency) const {
    if (currency == Currency::HARD || currency == Currency::SOFT)
        return !GetItemsAvailableToBuy(checkAvailabilityIn, currency).empty();
    return !GetItemsAvailableToBuy(checkAvailabilityIn, Currency::SOFT).empty() ||
           !GetItemsAvailableToBuy(checkAvailabilityIn, Currency::HARD).empty();
}

// --- Tokens, markers and doors -------------------------------------------

int ItemServices::GetQuantityForItem(const std::string& itemID) const { return inventoryStateModel->GetQuantity(itemID); }

bool ItemServices::SpendSummonDusko() { return inventoryStateModel->DecreaseQuantity(SummonDuskoId, 1); }

bool ItemServices::AddSummonDusko(int num) { return inventoryStateModel->IncreaseQuantity(SummonDuskoId, num); }

// Tops the tokens up to three: a player with one gets two more, and a player with three or more
// gets none. Repeating the call therefore does not pile up tokens.
void ItemServices::AddDuskoTokensForTutorial() {
    const int owned = inventoryStateModel->GetQuantity(SummonDuskoId);
    if (owned <= 2) inventoryStateModel->IncreaseQuantity(SummonDuskoId, 3 - owned);
}

// The item is put in use only at the moment it is first added. If it is owned but was taken out of
// use, it stays that way and the answer is false.
bool ItemServices::SetFbConnected() {
    if (!inventoryStateModel->HasItem(FbConnectId)) {
        inventoryStateModel->IncreaseQuantity(FbConnectId, 1);
        inventoryStateModel->SetItemInUse(FbConnectId);
    }
    return inventoryStateModel->ItemInUse(FbConnectId);
}

// Each result is a separate copy, so callers may change it without touching the catalogue. Matches
// are not merged: an item listed in two groups appears twice, as does one with two matching
// restrictions.
std::vector<ItemServices::ItemPtr> ItemServices::GetAllItemsWithFbConnectedRestriction() const {
    std::vector<ItemPtr> items;
    for (const auto& group : itemGroupConfigModel->GetAllGroups()) {
        for (const auto& id : group->items) {
            auto item = itemConfigModel->GetItem(id);
            if (!item) continue;
            for (const auto& restriction : item->restrictions)
                if (restriction && restriction->key == FbConnectId) items.push_back(std::make_shared<ItemConfigData>(*item));
        }
    }
    return items;
}

// The restrictions are read from the catalogue row with the same id, not from the record passed
// in. An id the catalogue does not have gives false.
bool ItemServices::HasFbConnectedRestriction(const ItemConfigData& itemData) const {
    auto item = itemConfigModel->GetItem(itemData.id);
    return item && HasRestrictionKeyed(*item, FbConnectId);
}

// The answer -1 stands for no price, which keeps it apart from a cost of 0. It is given when the
// id lacks the door mark, when the catalogue has no such item, or when no HARD currency cost is
// listed. Alternative costs are not considered.
int ItemServices::GetCapsCostForUnlockingCorridorDoor(const std::string& doorConfigDataId) const {
    if (doorConfigDataId.find(CorridorDoorMark) == std::string::npos) return -1;
    auto door = itemConfigModel->GetItem(doorConfigDataId);
    if (!door) return -1;
    for (const auto& cost : door->costs)
        if (cost && cost->type == GameElementType::Currency && cost->key == "HARD") return cost->value;
    return -1;
}

// --- Properties, assets and images ---------------------------------------

std::string ItemServices::GetPropertyFromItemDataById(const ItemConfigData& itemData,
                                                      const std::string& propertyID) const {
    return FirstPropertyValue(itemData.properties, propertyID);
}

std::string ItemServices::GetPropertyFromItemGroupDataById(const ItemGroupConfigData& groupData,
                                                           const std::string& propertyID) const {
    return FirstPropertyValue(groupData.properties, propertyID);
}

// An entry with the right id but another type is logged and the search goes on, so a later image
// with the same id can still be found. An image without a value ends the search with "".
std::string ItemServices::GetAssetFromItemDataById(const ItemConfigData& itemData, const std::string& assetID) const {
    for (const auto& asset : itemData.assets) {
        if (asset.id != assetID) continue;
        if (asset.assetType == AssetType::Image) return asset.value.value_or("");
        engine::Debug::LogError(
            "Unlock image in unlocked popup have a wrong type in editor! Check in item editor for id: " + itemData.id +
            " - " + assetID);
    }
    return "";
}

// Looks at the group's own assets and not at those of its items; otherwise it follows the same
// rules as the item lookup above.
std::string ItemServices::GetAssetFromItemGroupDataById(const ItemGroupConfigData& groupData,
                                                        const std::string& assetID) const {
    for (const auto& asset : groupData.assets) {
        if (asset.id != assetID) continue;
        if (asset.assetType == AssetType::Image) return asset.value.value_or("");
        engine::Debug::LogError(
            "Unlock image in unlocked popup have a wrong type in editor! Check in group item editor for id: " +
            groupData.id + " - " + assetID);
    }
    return "";
}

// Items of other types give "" even when they carry the property. The loop runs to the end, so the
// last matching entry decides, and one without a value resets the result to "".
std::string ItemServices::GetUrlForFreeItem(const ItemConfigData& itemData) const {
    if (itemData.itemType != ItemType::Reward) return "";
    std::string url;
    for (const auto& property : itemData.properties)
        if (property.id == UrlProperty) url = property.value.value_or("");
    return url;
}

std::string ItemServices::GetCollectibleRewardImage(const std::string& collectibleID) const {
    CollectibleConfigData collectible;
    try {
        // An unknown id makes GetConfig throw. Just this exception type is turned into an empty
        // name; others pass on to the caller.
        collectible = collectibleConfigModel->GetConfig(collectibleID);
    } catch (const AssertionFailedException&) {
        // The model has reported the unknown id; the prize simply has no picture.
        return "";
    }
    std::string image;
    // As with the address of a free item, the last matching asset decides, unlike the property
    // lookups, which stop at the first.
    for (const auto& asset : collectible.assets)
        if (asset.id == RewardImageAsset) image = asset.value.value_or("");
    return image;
}

// Moves the picture object itself under the holder instead of copying it, so using one name for
// two holders leaves the picture with the second. SetImageDuplicateOnItemHolder is the way to show
// a picture in several places.
void ItemServices::SetImageOnItemHolder(engine::SceneObject* holder, const std::string& imageName) {
    if (!engine::IsAlive(holder)) {
        engine::Debug::LogError("holder = null in SetImageOnItemHolder");
        return;
    }
    if (imageName.empty()) {
        engine::Debug::LogError("imageName = string.Empty in SetImageOnItemHolder");
        return;
    }
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    engine::Image* image = nullptr;
    // Every scene other than the two map scenes is served by the level holder. Init searches for
    // that one in the "Game" scene alone, so elsewhere a level holder has to be held already or
    // the error below is logged.
    if (IsMapScene(scene)) {
        if (!mapImagesHolder) Init();
        if (auto* images = mapImagesHolder.Get()) image = images->FindShopImageByName(imageName);
        else {
            engine::Debug::LogError("SetImageOnItemHolder - the scene " + scene + " has no MapImagesHolder; " +
                                    imageName + " is not placed");
            return;
        }
    } else {
        if (!levelImagesHolder) Init();
        if (auto* images = levelImagesHolder.Get()) image = images->FindShopImageByName(imageName);
        else {
            engine::Debug::LogError("SetImageOnItemHolder - the scene " + scene + " has no LevelImagesHolder; " +
                                    imageName + " is not placed");
            return;
        }
    }
    if (!image) {
        engine::Debug::LogError(
            "Item image have a wrong name in editor! Is not found in MapImagesHolder or LevelImagesHolder! (" +
            imageName + ")");
        return;
    }
    // The parent is set first because the local position and scale are relative to it. Resetting
    // them centres the picture on the holder's origin at its normal size, whatever placement it
    // had before.
    auto& picture = image->sceneObject().transform();
    picture.SetParent(&holder->transform());
    picture.SetLocalPosition(engine::Vector3::zero());
    picture.SetLocalScale(engine::Vector3::one());
}

// Leaves the original where it is and places a scaled copy under the holder. Each call adds
// another copy and removes none, so a caller that refreshes a holder has to clear it first.
void ItemServices::SetImageDuplicateOnItemHolder(engine::SceneObject* holder, const engine::SceneObject* toCopy,
                                                 float scale) {
    if (!engine::IsAlive(holder) || !engine::IsAlive(toCopy)) {
        engine::Debug::LogError("SetImageDuplicateOnItemHolder - the holder or the object to copy is null");
        return;
    }
    engine::SceneObject* copy = nullptr;
    // A failed copy is logged and ends the call, so the screen goes on without this picture.
    // Exceptions not derived from std::logic_error reach the caller.
    try {
        copy = engine::Instantiate(*toCopy, &holder->transform());
    } catch (const std::logic_error& e) {
        engine::Debug::LogError(std::string("SetImageDuplicateOnItemHolder - cannot copy ") + toCopy->name() + ": " +
                                e.what());
        return;
    }
    auto& placement = copy->transform();
    placement.SetLocalPosition(engine::Vector3::zero());
    // Width and height are scaled and depth stays at 1, so a scale of 0.5 gives (0.5, 0.5, 1).
    placement.SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    // An object without a UI placement keeps its local position 0.
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
}

}  // namespace Zintar
