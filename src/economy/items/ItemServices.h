#pragma once
// The game's rules about items that are not purchases themselves: the shop
// groups and hero costumes a new player starts with, the levels of an
// upgradeable power-up group, the next item of a group to show or unlock, the
// items buyable now (the call-to-action marks), the summon tokens, the
// social-connect marker, the caps that open a corridor door, and the lookups
// of item and group properties, assets and shop pictures.
//
// One instance for the process, bound in the game context; every dependency
// is injected. Its only state is the two cached image holders and the two
// constant category lists.
#include <memory>
#include <string>
#include <vector>

#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "contracts/economy/Currency.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "contracts/levelflow/LevelImagesHolder.h"
#include "contracts/map/MapImagesHolder.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class ItemServices {
public:
    enum class SortOrder { ASC = 0, DESC = 1 };
    // Where an item counts as buyable.
    enum class CheckAvailabilityIn { SHOP = 0, CHARACTER_SELECTION = 1, EVERYWHERE = 2 };

    using ItemPtr = std::shared_ptr<ItemConfigData>;
    using GroupRow = std::shared_ptr<const ItemGroupConfigData>;

    // Names the rules use.
    static constexpr const char* UpgradeableProperty = "upgradeable";
    static constexpr const char* UnlockOnStartProperty = "unlockOnStart";
    static constexpr const char* UrlProperty = "url";
    static constexpr const char* RewardImageAsset = "rewardImage";
    static constexpr const char* SummonDuskoId = "SummonDusko";
    static constexpr const char* FbConnectId = "FbConnect";
    static constexpr const char* CorridorDoorMark = "CorridorDoor";

    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<CollectibleConfigModel> collectibleConfigModel;

    void Inject(ioc::Injector& in);
    // Once, after injection: the default unlocks.
    void PostConstruct() { UnlockDefaultShopItems(); }

    // --- Start-up and scene ---------------------------------------------
    // Unlocks the default groups, gives the default costumes and chooses the hero.
    void UnlockDefaultShopItems();
    // Finds the scene's image holder when it is absent: in "Map" and
    // "Corridor" the object "MapImagesHolder", in "Game" the object
    // "LevelImagesHolder". A holder already present stays.
    void Init();

    // --- Groups and levels ----------------------------------------------
    bool isUpgradebale(const ItemGroupConfigData& groupData) const;
    // For an upgradeable group, how many of its item ids the player owns; 0 otherwise.
    int GetLevelOfItem(const ItemGroupConfigData& groupData) const;
    bool isMaxLevelReached(const ItemGroupConfigData& groupData) const;
    // A copy of the last item in group order that is owned and in use; null
    // when none or when the group is not upgradeable.
    ItemPtr GetInUsePower(const ItemGroupConfigData& groupData) const;
    // Catalogue copies of the group's items sorted by index. Ids that name no
    // catalogue row are left out (and reported), so the list never holds null.
    std::vector<ItemPtr> GetSortedListItem(const ItemGroupConfigData& groupData, SortOrder order) const;
    // Sorts the groups in place by index.
    void SortGroupListItems(std::vector<GroupRow>& groupConfigDataList, SortOrder order) const;
    void SortGroupListItems(std::vector<std::shared_ptr<ItemGroupConfigData>>& groupConfigDataList,
                            SortOrder order) const;
    // The item to unlock or show next; null for a group without (known) items.
    ItemPtr GetItemForRefreshOrUnlock(const ItemGroupConfigData& groupData) const;
    // The item the shop shows for the group; null for a group without (known) items.
    ItemPtr GetItemForPopulate(const ItemGroupConfigData& groupData) const;
    // Makes `itemData` the group's current level and adds it; true when every
    // inventory change succeeded.
    bool UpgradeToNextLevel(const ItemGroupConfigData& groupData, const ItemConfigData& itemData);
    // The groups (the group model's own rows) that hold the id, by ascending index.
    std::vector<GroupRow> GetGroupIdsForGivenId(const std::string& itemId) const;

    // --- Buyability -----------------------------------------------------
    bool HasSufficientCurrencyForItem(const ItemConfigData& item) const;
    std::vector<std::string> GetItemsAvailableToBuy(CheckAvailabilityIn checkAvailabilityIn, Currency currency) const;
    bool AnyItemAvailableToBuy(CheckAvailabilityIn checkAvailabilityIn, Currency currency) const;

    // --- Tokens, markers and doors --------------------------------------
    int GetQuantityForItem(const std::string& itemID) const;
    bool SpendSummonDusko();
    bool AddSummonDusko(int num);
    // Tops the summon tokens up to 3 when the player has 2 or fewer.
    void AddDuskoTokensForTutorial();
    bool SetFbConnected();
    std::vector<ItemPtr> GetAllItemsWithFbConnectedRestriction() const;
    bool HasFbConnectedRestriction(const ItemConfigData& itemData) const;
    // The caps ("HARD") that open the door; -1 for an id without
    // "CorridorDoor", an id no catalogue row has, or a door without such a cost.
    int GetCapsCostForUnlockingCorridorDoor(const std::string& doorConfigDataId) const;

    // --- Properties, assets and images ----------------------------------
    std::string GetPropertyFromItemDataById(const ItemConfigData& itemData, const std::string& propertyID) const;
    std::string GetPropertyFromItemGroupDataById(const ItemGroupConfigData& groupData,
                                                 const std::string& propertyID) const;
    std::string GetAssetFromItemDataById(const ItemConfigData& itemData, const std::string& assetID) const;
    std::string GetAssetFromItemGroupDataById(const ItemGroupConfigData& groupData, const std::string& assetID) const;
    std::string GetUrlForFreeItem(const ItemConfigData& itemData) const;
    // The collectible's last "rewardImage"; "" when it has none or no row has
    // that id (the config model reports the unknown id).
    std::string GetCollectibleRewardImage(const std::string& collectibleID) const;
    // Moves the named shop picture of the scene's image holder under `holder`.
    void SetImageOnItemHolder(engine::SceneObject* holder, const std::string& imageName);
    // Places a copy of `toCopy` under `holder` at local position 0, local
    // scale (scale, scale, 1) and anchored position (0, 0) when it has a UI
    // placement.
    void SetImageDuplicateOnItemHolder(engine::SceneObject* holder, const engine::SceneObject* toCopy, float scale);

    // The cached holders (absent once their scene has gone).
    engine::Ref<MapImagesHolder> mapImagesHolder;
    engine::Ref<LevelImagesHolder> levelImagesHolder;

    const std::vector<std::string>& ShopCategories() const { return shopCategories_; }
    const std::vector<std::string>& CharacterSelectionCategories() const { return characterSelectionCategories_; }

private:
    static bool IsMapScene(const std::string& sceneName);

    const std::vector<std::string> shopCategories_{"Powerup"};
    const std::vector<std::string> characterSelectionCategories_{"DuskoCostumes", "QuilloCostumes"};
};

}  // namespace Zintar
