/*
 * Looks up item groups by id, name or category and works out which item of a group is in use,
 * comes next or carries the price. Lookups go through two private helpers: one swaps a missing row
 * for a shared blank one, the other logs a warning and hands back null. The three questions about
 * a group's items also check the group's type first, then combine its ordered item ids with the
 * inventory or the item catalogue. Both of those models must be injected before Init, which
 * asserts them.
 */
#include "economy/groups/ItemGroupConfigModel.h"

#include <algorithm>

#include "foundation/debug/Debugger.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void ItemGroupConfigModel::Inject(ioc::Injector& in) {
    SharedRowsConfigModel::Inject(in);
    in.Into(itemConfigModel);
    in.Into(inventoryStateModel);
}

// The two models are checked before the base class starts up, so missing wiring is reported here
// and not at the first question about a group.
void ItemGroupConfigModel::Init() {
    Debugger::Assert(itemConfigModel != nullptr && inventoryStateModel != nullptr,
                     "ItemGroupConfigModel.Init() - the item catalogue and the inventory are required");
    SharedRowsConfigModel::Init();
}

// The blank row is static because callers return references into it; a local one would be gone by
// the time they are read. The answer for an unknown id therefore looks just like an empty pack
// with index 1, and a caller that must tell them apart should use GetGroup.
const ItemGroupConfigData& ItemGroupConfigModel::RowOrBlank(const std::string& id) const {
    static const ItemGroupConfigData blank;
    const auto* row = Find(id);
    return row ? *row : blank;
}

// The operation name goes into the log text alone, so that the warning tells which question was
// asked with the unknown id.
const ItemGroupConfigData* ItemGroupConfigModel::FindOrWarn(const std::string& id, const char* operation) const {
    const auto* row = Find(id);
    if (row == nullptr)
        engine::Debug::LogWarning(std::string("ItemGroupConfigModel.") + operation +
                                  " - Cannot find item group with id: " + id);
    return row;
}

std::shared_ptr<ItemGroupConfigData> ItemGroupConfigModel::GetGroup(const std::string& id) const {
    return CopyOf(Find(id));
}

// The name is compared exactly, including case, and rows are tried in table order, so a second
// group with the same name is not reached.
std::shared_ptr<ItemGroupConfigData> ItemGroupConfigModel::GetGroupByName(const std::string& name) const {
    for (const auto& row : Rows())
        if (row->name == name) return CopyOf(row.get());
    return nullptr;
}

ItemGroupConfigModel::Row ItemGroupConfigModel::GetGroupByCategory(const std::string& category) const {
    for (const auto& row : Rows())
        if (row->category == category) return row;
    return nullptr;
}

std::vector<ItemGroupConfigModel::Row> ItemGroupConfigModel::GetAllGroups() const {
    return SortedBy([](const ItemGroupConfigData& group) { return group.index; });
}

int ItemGroupConfigModel::GetIndex(const std::string& id) const { return RowOrBlank(id).index; }
ItemGroupConfigType ItemGroupConfigModel::GetItemGroupType(const std::string& id) const {
    return RowOrBlank(id).type;
}
// The result refers to the list inside the row, or inside the shared blank row for an unknown id.
// Copy it if it has to outlive or differ from the row.
const std::vector<std::string>& ItemGroupConfigModel::GetItemIds(const std::string& id) const {
    return RowOrBlank(id).items;
}
const GameElementList& ItemGroupConfigModel::GetRestrictions(const std::string& id) const {
    return RowOrBlank(id).restrictions;
}
const std::vector<AssetData>& ItemGroupConfigModel::GetAssets(const std::string& id) const {
    return RowOrBlank(id).assets;
}

std::string ItemGroupConfigModel::GetUsedItemId(const std::string& groupId) const {
    const auto* group = FindOrWarn(groupId, "GetUsedItemId");
    return group ? GetUsedItemId(*group) : std::string();
}

// The inventory order decides, not the order of the levels. With levels A, B, C and in-use items C
// then A, the answer is C, since C is met first.
std::string ItemGroupConfigModel::GetUsedItemId(const ItemGroupConfigData& itemGroup) const {
    if (itemGroup.type != ItemGroupConfigType::Upgrades) {
        engine::Debug::LogError("Attempted to get the item in use of an item group of type: " +
                                ToString(itemGroup.type));
        return {};
    }
    for (const auto& item : inventoryStateModel->GetItemsInUse()) {
        if (!item) continue;
        const auto found = std::find(itemGroup.items.begin(), itemGroup.items.end(), item->itemConfigId);
        if (found != itemGroup.items.end()) return *found;
    }
    return {};
}

// The level order is the order of the group's id list. With levels A, B, C, asking for B gives C,
// while asking for C or for an id outside the group gives no value. Ownership is not looked at, so
// the answer may be a level the player already has.
std::optional<std::string> ItemGroupConfigModel::GetNextUpgradeItemId(const std::string& itemId,
                                                                      const std::string& groupId) const {
    const auto* group = FindOrWarn(groupId, "GetNextUpgradeItemId");
    if (group == nullptr) return std::nullopt;
    if (group->type != ItemGroupConfigType::Upgrades) {
        engine::Debug::LogError("Attempted to get next item upgrade for an item group of type: " +
                                ToString(group->type));
        return std::string();
    }
    const auto found = std::find(group->items.begin(), group->items.end(), itemId);
    // The search result is tested for the end before std::next is applied, because stepping past
    // the end is undefined.
    if (found == group->items.end() || std::next(found) == group->items.end()) return std::nullopt;
    return *std::next(found);
}

// The price of a pack sits in one of its own items, so the group's ids are tried in order and the
// first one of type PackCost is fetched from the catalogue.
std::shared_ptr<ItemConfigData> ItemGroupConfigModel::GetPackCost(const std::string& groupId) const {
    const auto* group = FindOrWarn(groupId, "GetPackCost");
    if (group == nullptr) return nullptr;
    if (group->type != ItemGroupConfigType::Pack) {
        engine::Debug::LogError("Attempted to get cost for an item group type that is not a pack: " +
                                ToString(group->type));
        return nullptr;
    }
    // An entry that names no catalogue row reads as a plain item and is passed over.
    for (const auto& itemId : group->items)
        if (itemConfigModel->GetItemType(itemId) == ItemType::PackCost) return itemConfigModel->GetItem(itemId);
    // Reached when the pack has no entry of type PackCost, which includes a pack with an empty
    // item list.
    engine::Debug::LogError("Cannot find a pack cost item for item group with id " + groupId);
    return nullptr;
}

}  // namespace Zintar
