#pragma once
// The item groups of "item_group_config", and the three questions the store
// asks when it sells a group: the level of an upgrade group in use, the level
// after it, and the item that holds a pack's price.
//
// Errors go to the engine's error log and are answered by the return values
// ("" for item ids, null for records); nothing throws and nothing changes.
// A group id that names no row: the per-field lookups answer a blank row's
// fields silently (index 1, Pack, empty lists); GetUsedItemId, the next level
// and the pack price log a warning naming the id and answer "", null, null.
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/SharedRowsConfigModel.h"
#include "economy/groups/ItemGroupConfigData.h"
#include "economy/state/InventoryStateModel.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class ItemGroupConfigModel : public SharedRowsConfigModel<ItemGroupConfigData> {
public:
    ItemGroupConfigModel() = default;
    ItemGroupConfigModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncConfigsSignal> syncConfigsSignal,
                         std::shared_ptr<ItemConfigModel> itemConfigModel,
                         std::shared_ptr<InventoryStateModel> inventoryStateModel)
        : SharedRowsConfigModel(std::move(gameDB), std::move(syncConfigsSignal)),
          itemConfigModel(std::move(itemConfigModel)),
          inventoryStateModel(std::move(inventoryStateModel)) {}

    void Inject(ioc::Injector& in);
    void Init();
    void PostConstruct() { Init(); }

    // Copies of the first row with that id or name; null when none.
    std::shared_ptr<ItemGroupConfigData> GetGroup(const std::string& id) const;
    std::shared_ptr<ItemGroupConfigData> GetGroupByName(const std::string& name) const;
    // The first row of the category: the model's own row, read-only.
    Row GetGroupByCategory(const std::string& category) const;
    template <class E>
        requires std::is_enum_v<E> && requires(E member) {
            { ToString(member) } -> std::convertible_to<std::string>;
        }
    Row GetGroupByCategory(E category) const {
        return GetGroupByCategory(std::string(ToString(category)));
    }
    // The model's own rows ascending by index (equal indexes keep table order).
    std::vector<Row> GetAllGroups() const;

    int GetIndex(const std::string& id) const;
    ItemGroupConfigType GetItemGroupType(const std::string& id) const;
    // The row's own lists.
    const std::vector<std::string>& GetItemIds(const std::string& id) const;
    const GameElementList& GetRestrictions(const std::string& id) const;
    const std::vector<AssetData>& GetAssets(const std::string& id) const;

    // The item of the upgrade group that the player has in use: the first
    // in-use inventory item (inventory order) that the group holds; "" when
    // none, and "" with an error for a group that is not an upgrade group.
    std::string GetUsedItemId(const std::string& groupId) const;
    std::string GetUsedItemId(const ItemGroupConfigData& itemGroup) const;
    // The level after `itemId` in the upgrade group; none when it is the last
    // or not in the group; "" with an error for a group that is not an upgrade
    // group. The store reads none and "" alike.
    std::optional<std::string> GetNextUpgradeItemId(const std::string& itemId, const std::string& groupId) const;
    // A copy of the pack's first PackCost item; null with an error when the
    // group is not a pack or holds no PackCost item.
    std::shared_ptr<ItemConfigData> GetPackCost(const std::string& groupId) const;

    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;

private:
    const ItemGroupConfigData& RowOrBlank(const std::string& id) const;
    const ItemGroupConfigData* FindOrWarn(const std::string& id, const char* operation) const;
};

}  // namespace Zintar
