#pragma once
// One row of "item_group_config": catalogue items bound into a pack or into
// the ordered levels of one upgradeable power-up.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "contracts/economy/GameElementData.h"
#include "economy/groups/ItemGroupConfigType.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

// Copies are deep (new element records), as for every catalogue row.
class ItemGroupConfigData : public ConfigData<ItemGroupConfigData> {
public:
    std::string id;
    // Display name; also a lookup key.
    std::string name;
    // Compared as text with the items' categories.
    std::string category;
    int index = 1;
    ItemGroupConfigType type = ItemGroupConfigType::Pack;
    // Item ids in their configured order: for an upgrade group, the levels.
    std::vector<std::string> items;
    GameElementList restrictions;
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;

    ItemGroupConfigData() = default;
    ItemGroupConfigData(const ItemGroupConfigData& other);
    ItemGroupConfigData& operator=(const ItemGroupConfigData& other);
    ItemGroupConfigData(ItemGroupConfigData&&) noexcept = default;
    ItemGroupConfigData& operator=(ItemGroupConfigData&&) noexcept = default;
    ~ItemGroupConfigData() override = default;

    std::string GetTableName() const override { return "item_group_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

void to_json(nlohmann::json& json, const ItemGroupConfigData& data);
void from_json(const nlohmann::json& json, ItemGroupConfigData& data);

}  // namespace Zintar
