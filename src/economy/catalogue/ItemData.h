#pragma once
// One owned item: an element of the player's inventory row.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/util/GenericPropertyData.h"

namespace Zintar {

class ItemData {
public:
    // The catalogue row's id.
    std::string itemConfigId;
    // Amount owned; tokens and single-use items count up and down.
    int quantity = 0;
    // The catalogue row's category, copied when the item is first added.
    std::string category;
    // Switched on: the worn costume, the active power-up level, the social-connect marker.
    bool inUse = false;
    // Per-player properties; empty at creation.
    std::vector<GenericPropertyData> properties;

    ItemData() = default;
    ItemData(std::string itemConfigId, int quantity, std::string category, bool inUse = false)
        : itemConfigId(std::move(itemConfigId)), quantity(quantity), category(std::move(category)), inUse(inUse) {}

    // The same fields with a new list of copied properties.
    ItemData Clone() const { return *this; }
    // "[ItemData: ItemConfigId={0}, Quantity={1}, Catergory={2}, InUse={3}, Properties={4}]",
    // the properties in the list text form of the records ("[a,b]").
    std::string ToString() const;
};

// JSON: {"itemConfigId", "quantity", "category", "inUse", "properties"}; missing
// or null keys keep the defaults.
void to_json(nlohmann::json& json, const ItemData& data);
void from_json(const nlohmann::json& json, ItemData& data);

}  // namespace Zintar
