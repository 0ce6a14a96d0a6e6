#pragma once
// The item catalogue: every row of "item_config".
//
// Single-row lookups return copies (null when nothing matches). GetAllItems
// and GetItemsByCategory return the catalogue's own rows, read-only; the
// per-field lookups return the first matching row's field, lists as the
// row's own lists.
//
// A per-field lookup (and GetIAPConfigData) of an id that names no row answers
// what a blank row holds: "" for texts, quantity 1, index 1, ItemType::Item,
// empty lists (null for GetIAPConfigData). Nothing is logged: callers pass ids
// taken from the catalogue or the inventory.
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/catalogue/SharedRowsConfigModel.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class ItemConfigModel : public SharedRowsConfigModel<ItemConfigData> {
public:
    static constexpr const char* NO_ADS_ID = "NoAds";

    ItemConfigModel() = default;
    ItemConfigModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncConfigsSignal> syncConfigsSignal,
                    std::shared_ptr<IAPConfigModel> iapConfigModel)
        : SharedRowsConfigModel(std::move(gameDB), std::move(syncConfigsSignal)),
          iapConfigModel(std::move(iapConfigModel)) {}

    void Inject(ioc::Injector& in);
    void Init();
    void PostConstruct() { Init(); }

    std::shared_ptr<ItemConfigData> GetItem(const std::string& itemId) const;
    std::shared_ptr<ItemConfigData> GetItemByIapConfigId(const std::string& iapconfigId) const;
    // The first row whose iapConfigId is "NoAds".
    std::shared_ptr<ItemConfigData> GetNoAdsItem() const;
    // A copy of the in-app row named by the item's iapConfigId.
    std::shared_ptr<IAPConfigData> GetIAPConfigData(const std::string& itemId) const;
    // The in-app row of the no-ads product; null without a no-ads item.
    std::shared_ptr<IAPConfigData> GetNoAdsIAPItem() const;

    // All rows ascending by index (equal indexes keep table order).
    std::vector<Row> GetAllItems() const;
    // The rows of one category ascending by index, taken when called.
    std::vector<Row> GetItemsByCategory(const std::string& category) const;
    // The same for a category enumeration member: its name is the category id.
    template <class E>
        requires std::is_enum_v<E> && requires(E member) {
            { ToString(member) } -> std::convertible_to<std::string>;
        }
    std::vector<Row> GetItemsByCategory(E category) const {
        return GetItemsByCategory(std::string(ToString(category)));
    }

    // The item's first asset with that id; none when it has none (or no row).
    std::optional<AssetData> GetAsset(const std::string& itemId, const std::string& assetId) const;
    // A new list of the item's assets of that type, in row order.
    std::vector<AssetData> GetAssets(const std::string& itemId, AssetType assetType) const;

    bool IsInAppItem(const ItemConfigData& item) const;
    bool HasAnyCosts(const ItemConfigData& item) const;
    // What granting the item produces: PackCost -> Currency "soft" 0;
    // Currency -> Currency <itemTypeKey> <quantity>; Item, Reward -> Item <id> <quantity>.
    std::shared_ptr<GameElementData> ToGameElement(const ItemConfigData& item) const;

    std::string GetName(const std::string& itemId) const;
    std::string GetIAPConfigID(const std::string& itemId) const;
    int GetQuantity(const std::string& itemId) const;
    std::string GetCategory(const std::string& itemId) const;
    int GetIndex(const std::string& itemId) const;
    // Deprecated: no rule reads the currency key.
    std::string GetCurrencyKey(const std::string& itemId) const;
    ItemType GetItemType(const std::string& itemId) const;
    std::string GetItemTypeKey(const std::string& itemId) const;
    const GameElementList& GetCosts(const std::string& itemId) const;
    const GameElementList& GetAlternativeCosts(const std::string& itemId) const;
    const GameElementList& GetRestrictions(const std::string& itemId) const;
    const std::vector<AssetData>& GetAssets(const std::string& itemId) const;
    const std::vector<GenericPropertyData>& GetProperties(const std::string& itemId) const;

    std::shared_ptr<IAPConfigModel> iapConfigModel;

private:
    // The first row with that id, or a blank row.
    const ItemConfigData& RowOrBlank(const std::string& itemId) const;
};

}  // namespace Zintar
