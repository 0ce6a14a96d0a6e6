/*
 * Grants and displays the one-time connect reward, opens owned corridor doors and decides whether
 * cross-promotion may be shown. Granting and displaying draw on one list, looked up through the
 * connect item, so a prompt announces the same reward entry that the grant pays out. The inventory
 * records what is owned and the map state what is open; the door methods carry the first over to
 * the second. Apart from three fields that the cross-promotion test rewrites on each call, results
 * live in the injected models. Injection must come before any operation, as each one checks the
 * services it needs.
 */
#include "economy/general/GeneralServices.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "contracts/levelflow/LevelLoader.h"
#include "platform/engine/Debug.h"

namespace Zintar {

namespace {

// Property ids under which an item's data names its picture, one costume and single-use pair for
// each of the two fixed-screen wrappers below.
constexpr const char* NotConnectedCostumeImage = "notConnectedImage";
constexpr const char* NotConnectedSingleUseImage = "notConnectedSummonDusko";
constexpr const char* ShopCostumeImage = "shopFbRewardItemCostumImage";
constexpr const char* ShopSingleUseImage = "shopFbRewardItemSummonImage";

bool IsHeroCostume(const std::string& category) { return category == "QuilloCostumes" || category == "DuskoCostumes"; }

// The member of Currency whose name the key is; none for any other key.
std::optional<Currency> CurrencyNamed(const std::string& key) {
    // The members are listed by hand: one added to Currency must be added here too, or
    // GrantConnectReward will report its key as no currency.
    for (Currency currency : {Currency::Tests, Currency::SOFT, Currency::HARD})
        if (ToString(currency) == key) return currency;
    return std::nullopt;
}

// "x" and the value with at least two digits: 5 -> "x05", 150 -> "x150", -5 -> "x-05".
std::string TwoDigitAmount(std::int32_t value) {
    // Widened before the sign is dropped, because the magnitude of the lowest 32-bit value,
    // 2147483648, does not fit in 32 bits.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    std::string digits = std::to_string(magnitude);
    // The width counts digits only, as the sign is added afterwards: -5 becomes "5", then "05",
    // then "x-05".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string("x") + (value < 0 ? "-" : "") + digits;
}

// Turns a missing injection into an exception that names the operation, instead of a null
// dereference further in. Operations pass just the services they and their private helpers use, so
// a new dependency in a helper has to be added to its callers' checks.
void Require(bool present, const char* operation) {
    if (!present)
        throw std::logic_error(std::string("GeneralServices.") + operation + " - a required service was not injected");
}

}  // namespace

void GeneralServices::Inject(ioc::Injector& in) {
    in.Into(facebookService);
    in.Into(socialStateModel);
    in.Into(inventoryStateModel);
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(rewardItemConfigModel);
    in.Into(currencyStateModel);
    in.Into(currencyStateChanged);
    in.Into(itemServices);
    in.Into(mapStateModel);
    in.Into(levelStateModel);
    in.Into(mapConfigModel);
    in.Into(generalParameters);
}

bool GeneralServices::FacebookIsLogged() const {
    Require(facebookService != nullptr, "FacebookIsLogged");
    return facebookService->IsLoggedIn();
}

bool GeneralServices::FacebookIsLoggedInAndVerified() const {
    Require(facebookService && socialStateModel, "FacebookIsLoggedInAndVerified");
    // Tested first, so a linked id left in the social state never counts as verified without a
    // current login.
    if (!facebookService->IsLoggedIn()) return false;
    const auto state = socialStateModel->GetState();
    return state && state->facebookId == facebookService->UserId();
}

// Two lookups lead to the list: the connect item gives its itemTypeKey, and that key finds the
// reward entry. Both config models are used unchecked, so callers must have passed them to
// Require. The operation name only labels the log lines, and an empty result makes the callers'
// loops do nothing.
GameElementList GeneralServices::ConnectRewards(const char* operation) const {
    const auto connectItem = itemConfigModel->GetItem(FbConnectItemId);
    if (!connectItem) {
        engine::Debug::LogError(std::string("GeneralServices.") + operation +
                                " - the item catalogue has no \"FbConnect\" item");
        return {};
    }
    const auto entry = rewardItemConfigModel->GetItemById(connectItem->itemTypeKey);
    if (!entry) {
        engine::Debug::LogError(std::string("GeneralServices.") + operation + " - no reward entry \"" +
                                connectItem->itemTypeKey + "\" for the item \"FbConnect\"");
        return {};
    }
    return entry->rewards;
}

void GeneralServices::GiveTheFbRewardsToPlayer() {
    Require(inventoryStateModel && itemConfigModel && rewardItemConfigModel && currencyStateModel &&
                currencyStateChanged,
            "GiveTheFbRewardsToPlayer");
    // An owned marker ends the call before the signal too, so repeated calls leave listeners
    // undisturbed.
    if (inventoryStateModel->HasItem(FbConnectItemId)) return;
    // The marker is what makes the grant happen once: without it in the
    // inventory every later call would grant again, so nothing is granted
    // when it cannot be recorded.
    if (!itemConfigModel->GetItem(FbConnectItemId) || !inventoryStateModel->IncreaseQuantity(FbConnectItemId, 1) ||
        !inventoryStateModel->HasItem(FbConnectItemId)) {
        engine::Debug::LogError(
            "GeneralServices.GiveTheFbRewardsToPlayer - the \"FbConnect\" marker could not be added; nothing granted");
        return;
    }
    inventoryStateModel->SetItemInUse(FbConnectItemId);
    for (const auto& element : ConnectRewards("GiveTheFbRewardsToPlayer"))
        if (element) GrantConnectReward(*element);
    // Raised after the loop, so listeners of this dispatch find every element already processed.
    // It goes out even when the reward held only items.
    currencyStateChanged->Dispatch();
}

// Handles one element by its type. A bad key is logged and ends only this call, so the caller's
// loop still grants the remaining elements.
void GeneralServices::GrantConnectReward(const GameElementData& element) {
    switch (element.type) {
        case GameElementType::Currency: {
            const auto currency = CurrencyNamed(element.key);
            if (!currency) {
                engine::Debug::LogError("GeneralServices.GiveTheFbRewardsToPlayer - the connect reward's currency key \"" +
                                        element.key + "\" is not a currency name");
                return;
            }
            // The other currency names pass the lookup above without an error but add nothing.
            if (*currency == Currency::SOFT) currencyStateModel->IncreaseCurrency(Currency::SOFT, element.value);
            return;
        }
        case GameElementType::Item: {
            // The catalogue row is needed for its category, and the lookup keeps unknown ids out
            // of the inventory.
            const auto item = itemConfigModel->GetItem(element.key);
            if (!item) {
                engine::Debug::LogError("GeneralServices.GiveTheFbRewardsToPlayer - the connect reward names the item \"" +
                                        element.key + "\", which the catalogue does not have");
                return;
            }
            // A hero costume is never granted twice.
            if (IsHeroCostume(item->category) && inventoryStateModel->HasItem(element.key)) return;
            // Items that are not hero costumes get here even when already owned, so their quantity
            // is raised again by the element's value.
            inventoryStateModel->IncreaseQuantity(element.key, element.value);
            return;
        }
        default:
            return;  // progress is not part of the connect reward
    }
}

// Changes only texts and pictures, no player state. Each element is matched to its place by type
// and category; if two elements share a place, the later one overwrites the earlier. The two
// property ids let each screen pick its own pictures for the same items.
void GeneralServices::SetFbRewardsOnPromptScreen(engine::Text* softCurrencyText, engine::SceneObject* tokenImageHolder,
                                                 engine::Text* tokenCountText,
                                                 engine::SceneObject* unlockItemImageHolder,
                                                 engine::Text* unlockItemText,
                                                 const std::string& costumeImagePropertyId,
                                                 const std::string& singleUseImagePropertyId) {
    Require(itemConfigModel && rewardItemConfigModel && itemServices, "SetFbRewardsOnPromptScreen");
    for (const auto& element : ConnectRewards("SetFbRewardsOnPromptScreen")) {
        if (!element) continue;
        if (element->type == GameElementType::Currency) {
            if (element->key == ToString(Currency::SOFT) && softCurrencyText)
                softCurrencyText->text = TwoDigitAmount(element->value);
            continue;
        }
        if (element->type != GameElementType::Item) continue;
        const auto item = itemConfigModel->GetItem(element->key);
        // Unlike the grant, the display passes over an unknown item without logging it.
        if (!item) continue;
        if (item->category == "Single Use") {
            itemServices->SetImageOnItemHolder(
                tokenImageHolder, itemServices->GetPropertyFromItemDataById(*item, singleUseImagePropertyId));
            // Not padded, unlike the soft amount: 5 shows as "x5" here and as "x05" there.
            if (tokenCountText) tokenCountText->text = std::string("x").append(std::to_string(element->value));
        } else if (item->category == "Costumes") {
            itemServices->SetImageOnItemHolder(
                unlockItemImageHolder, itemServices->GetPropertyFromItemDataById(*item, costumeImagePropertyId));
            if (unlockItemText) unlockItemText->text = itemServices->GetPropertyFromItemDataById(*item, "title");
        }
    }
}

void GeneralServices::SetFbRewardsOnNotconnectedPart(engine::Text* softCurrencyText, engine::Text* hardCurrencyText,
                                                     engine::SceneObject* tokenImageHolder,
                                                     engine::Text* tokenCountText,
                                                     engine::SceneObject* unlockItemImageHolder,
                                                     engine::Text* unlockItemText) {
    (void)hardCurrencyText;
    SetFbRewardsOnPromptScreen(softCurrencyText, tokenImageHolder, tokenCountText, unlockItemImageHolder,
                               unlockItemText, NotConnectedCostumeImage, NotConnectedSingleUseImage);
}

void GeneralServices::SetFbRewardsInShopItem(engine::Text* softCurrencyText, engine::Text* hardCurrencyText,
                                             engine::SceneObject* tokenImageHolder, engine::Text* tokenCountText,
                                             engine::SceneObject* unlockItemImageHolder,
                                             engine::Text* unlockItemText) {
    (void)hardCurrencyText;
    SetFbRewardsOnPromptScreen(softCurrencyText, tokenImageHolder, tokenCountText, unlockItemImageHolder,
                               unlockItemText, ShopCostumeImage, ShopSingleUseImage);
}

// Can be repeated freely: once the map state lists the door, the call returns before adding it
// again.
void GeneralServices::UnlockDoorIfNotUnlocked(const std::string& doorItemID) {
    Require(inventoryStateModel && mapStateModel, "UnlockDoorIfNotUnlocked");
    if (!inventoryStateModel->HasItem(doorItemID) || mapStateModel->DoorIsUnlocked(doorItemID)) return;
    engine::Debug::LogError("+++ GeneralServices UnlockDoorIfNotUnlocked doorItemID: " + doorItemID);
    mapStateModel->AddToUnlockedDoors(doorItemID);
}

void GeneralServices::RefreshCorridorDoors() {
    Require(itemConfigModel && itemGroupConfigModel, "RefreshCorridorDoors");
    // Done before the group lookup, so a missing group holds back only the other doors.
    UnlockDoorIfNotUnlocked(BiologyDoorId);
    const auto group = itemGroupConfigModel->GetGroup(CorridorDoorsGroupId);
    if (!group) {
        engine::Debug::LogWarning("GeneralServices.RefreshCorridorDoors - there is no item group \"CorridorDoors\"");
        return;
    }
    for (const auto& itemId : group->items) {
        const auto item = itemConfigModel->GetItem(itemId);
        // Ownership is tested inside the call. An owned door with an empty iapConfigId, or of type
        // PackCost, is not opened by this loop.
        if (item && !item->iapConfigId.empty() && item->itemType != ItemType::PackCost) UnlockDoorIfNotUnlocked(itemId);
    }
}

// Reads the map, parameters and progress afresh on each call, so a changed configuration counts
// from the next call on.
bool GeneralServices::CrossPromotionIsEnabled() {
    Require(mapConfigModel && generalParameters && levelStateModel, "CrossPromotionIsEnabled");
    const auto map = mapConfigModel->GetMapConfigById(DefaultMapId);
    // Without a map the list is empty, and the range check below then rejects every position, even
    // index 0.
    levelNames = map ? map->levelNames : std::vector<std::string>{};
    startingLevelIndex = 0;
    crossPromotionEnabled = generalParameters->GetBool(CrossPromotionEnabledParameter, false);
    const int startingLevel = generalParameters->GetInt(CrossPromotionStartingLevelParameter, 0);
    // Turns the position counted from 1 into an index: 5 gives 4, while 1, 0 and -3 all give 0.
    // The index is therefore never negative, which the unsigned cast below relies on.
    startingLevelIndex = startingLevel > 0 ? startingLevel - 1 : 0;
    // Must stay ahead of the levelNames access. With 10 levels, position 10 gives index 9 and
    // passes; position 11 gives index 10 and is rejected.
    if (static_cast<std::size_t>(startingLevelIndex) >= levelNames.size()) {
        engine::Debug::LogError("GeneralServices.CrossPromotionIsEnabled - level " +
                                std::to_string(startingLevelIndex + 1) + " is not on the map \"Default\" (" +
                                std::to_string(levelNames.size()) + " levels)");
        return false;
    }
    const auto stars = levelStateModel->GetLevelProgress(levelNames[startingLevelIndex], GameBase::LevelProgress::LEVEL_STARS);
    // A level without a stars record counts like one with 0 stars. The switch is tested only here,
    // so a position outside the map is logged even while cross-promotion is off.
    if (!(stars && stars->value > 0) || !crossPromotionEnabled) return false;
    const LevelLoaderBase* loader = LevelLoaderBase::Loader();
    return loader && loader->allowCrossPromotion;
}

}  // namespace Zintar
