/*
 * Gives the inventory row its copying, its log text and its JSON form. Copying clones the item
 * records, while the default moves pass the same records on.
 */
#include "economy/state/InventoryStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"

namespace Zintar {

InventoryStateData::InventoryStateData(const InventoryStateData& other)
    : StateData(other), items(ICollectionExtensions::Clone(other.items)) {}

InventoryStateData& InventoryStateData::operator=(const InventoryStateData& other) {
    if (this != &other) items = ICollectionExtensions::Clone(other.items);
    return *this;
}

std::string InventoryStateData::ToLogString() const {
    std::string text = "InventoryStateData: ";
    for (const auto& item : items) text += (item ? item->ToString() : std::string("null")) + "\n";
    return text;
}

void to_json(nlohmann::json& json, const InventoryStateData& data) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : data.items) {
        // An absent row is left out, so a list of A, absent, B is stored as two objects and B
        // reads back at index 1.
        if (item) items.push_back(*item);
    }
    json = nlohmann::json{{"items", std::move(items)}};
}

void from_json(const nlohmann::json& json, InventoryStateData& data) {
    // Filling a local first means a mistyped row that throws leaves data as it was. Input without
    // a list still replaces the old rows with none.
    InventoryStateData read;
    if (const auto it = json.find("items"); it != json.end() && !it->is_null()) {
        for (const auto& entry : it->get_ref<const nlohmann::json::array_t&>()) {
            if (entry.is_null()) continue;
            read.items.push_back(std::make_shared<ItemData>(entry.get<ItemData>()));
        }
    }
    data = std::move(read);
}

}  // namespace Zintar
