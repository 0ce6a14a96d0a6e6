#pragma once
// What the player owns, the row "inventoryState": one row per catalogue item,
// in the order the rows were added. Rows are shared records, so the model can
// hand out its own rows (items in use, a category) that stay valid while it
// adds more.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "economy/catalogue/ItemData.h"

namespace Zintar {

class InventoryStateData final : public StateData<InventoryStateData> {
public:
    std::vector<std::shared_ptr<ItemData>> items;

    InventoryStateData() = default;
    // Copies hold copies of the rows.
    InventoryStateData(const InventoryStateData& other);
    InventoryStateData& operator=(const InventoryStateData& other);
    InventoryStateData(InventoryStateData&&) = default;
    InventoryStateData& operator=(InventoryStateData&&) = default;

    std::string GetStateName() const override { return "inventoryState"; }
    // "InventoryStateData: " then each row's text followed by a newline.
    std::string ToLogString() const override;
};

// JSON: {"items": [{"itemConfigId", "quantity", "category", "inUse", "properties"}, ...]};
// a missing list reads empty, null rows are dropped.
void to_json(nlohmann::json& json, const InventoryStateData& data);
void from_json(const nlohmann::json& json, InventoryStateData& data);

}  // namespace Zintar
