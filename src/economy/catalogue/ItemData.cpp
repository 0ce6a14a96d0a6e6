/*
 * Log text and JSON for one entry of the player's inventory. The category is saved with the entry,
 * so reading it back needs no catalogue lookup.
 */
#include "economy/catalogue/ItemData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

std::string ItemData::ToString() const {
    return engine::TextFormat::Format(
        "[ItemData: ItemConfigId={0}, Quantity={1}, Catergory={2}, InUse={3}, Properties={4}]", itemConfigId,
        quantity, category, inUse, ICollectionExtensions::ArrayString(properties));
}

void to_json(nlohmann::json& json, const ItemData& data) {
    // Replaces any earlier content of the json, so only the five keys below are present.
    json = nlohmann::json::object();
    json["itemConfigId"] = data.itemConfigId;
    json["quantity"] = data.quantity;
    json["category"] = data.category;
    json["inUse"] = data.inUse;
    json["properties"] = RecordJson::WriteList(data.properties);
}

// Fills the object passed in: into a new ItemData, a json with only itemConfigId leaves quantity
// 0, inUse false and the properties empty.
void from_json(const nlohmann::json& json, ItemData& data) {
    RecordJson::RequireObject(json, "ItemData");
    RecordJson::Read(json, "itemConfigId", data.itemConfigId);
    RecordJson::Read(json, "quantity", data.quantity);
    RecordJson::Read(json, "category", data.category);
    RecordJson::Read(json, "inUse", data.inUse);
    RecordJson::ReadList(json, "properties", data.properties);
}

}  // namespace Zintar
