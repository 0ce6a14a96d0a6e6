/*
 * Copies, logs and serializes item catalogue rows. The copy constructor clones the element lists,
 * and copy assignment builds on it, so both give a row that shares no elements with its source. A
 * new field must be added by hand to the copy constructor, the log text and both JSON functions.
 */
#include "economy/catalogue/ItemConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

std::string ToString(ItemType type) {
    switch (type) {
        case ItemType::Item: return "Item";
        case ItemType::Currency: return "Currency";
        case ItemType::Reward: return "Reward";
        case ItemType::PackCost: return "PackCost";
    }
    // Reached when the value matches no case, as with a number read from a table that has no
    // member here: 42 comes out as "42".
    return std::to_string(static_cast<int>(type));
}

// Each member is listed by hand. One left out of this list would compile, yet start at its default
// in every copy.
ItemConfigData::ItemConfigData(const ItemConfigData& other)
    : ConfigData(other),
      id(other.id),
      name(other.name),
      iapConfigId(other.iapConfigId),
      quantity(other.quantity),
      category(other.category),
      index(other.index),
      currencyKey(other.currencyKey),
      itemType(other.itemType),
      itemTypeKey(other.itemTypeKey),
      costs(ICollectionExtensions::Clone(other.costs)),
      alternativeCosts(ICollectionExtensions::Clone(other.alternativeCosts)),
      restrictions(ICollectionExtensions::Clone(other.restrictions)),
      assets(ICollectionExtensions::Clone(other.assets)),
      properties(ICollectionExtensions::Clone(other.properties)) {}

ItemConfigData& ItemConfigData::operator=(const ItemConfigData& other) {
    // Skips the cloning when a row is assigned to itself.
    if (this != &other) {
        // The deep copy is complete before this row changes, so if cloning throws, the old content
        // is still whole. The std::move below selects the defaulted move assignment; without it
        // the function would call itself without end.
        ItemConfigData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string ItemConfigData::ToLogString() const {
    // Placeholders go by argument position, counted from 0: {7} is the eighth argument, the item
    // type. A field inserted in the middle shifts the numbers of all those after it.
    return engine::TextFormat::Format(
        "ItemConfigData: Id: {0}, Name: {1}, IAPConfigID: {2}, Quantity: {3}, Category: {4}, Index: {5},\n\t"
        "CurrencyKey: {6},\n\tItemType: {7},\n\tItemKeyType: {8}\n\tCost: {9},\n\tAlternativeCost: {10},\n\t"
        "Restrictions: {11},\n\tAssets: {12},\n\tProperties: {13}",
        id, name, iapConfigId, quantity, category, index, currencyKey, Zintar::ToString(itemType), itemTypeKey,
        ICollectionExtensions::ArrayString(costs), ICollectionExtensions::ArrayString(alternativeCosts),
        ICollectionExtensions::ArrayString(restrictions), ICollectionExtensions::ArrayString(assets),
        ICollectionExtensions::ArrayString(properties));
}

void to_json(nlohmann::json& json, const ItemConfigData& data) {
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["name"] = data.name;
    json["iapConfigId"] = data.iapConfigId;
    json["quantity"] = data.quantity;
    json["category"] = data.category;
    json["index"] = data.index;
    json["currencyKey"] = data.currencyKey;
    // Written as the member's number and not its name, so the numbers of ItemType are part of the
    // stored format.
    json["itemType"] = static_cast<int>(data.itemType);
    json["itemTypeKey"] = data.itemTypeKey;
    // The three game element lists use WriteElements, the two plain value lists below use
    // WriteList. The reader pairs ReadElements and ReadList with the same keys.
    json["costs"] = RecordJson::WriteElements(data.costs);
    json["alternativeCosts"] = RecordJson::WriteElements(data.alternativeCosts);
    json["restrictions"] = RecordJson::WriteElements(data.restrictions);
    json["assets"] = RecordJson::WriteList(data.assets);
    json["properties"] = RecordJson::WriteList(data.properties);
}

void from_json(const nlohmann::json& json, ItemConfigData& data) {
    RecordJson::RequireObject(json, "ItemConfigData");
    RecordJson::Read(json, "id", data.id);
    RecordJson::Read(json, "name", data.name);
    RecordJson::Read(json, "iapConfigId", data.iapConfigId);
    RecordJson::Read(json, "quantity", data.quantity);
    RecordJson::Read(json, "category", data.category);
    RecordJson::Read(json, "index", data.index);
    RecordJson::Read(json, "currencyKey", data.currencyKey);
    RecordJson::Read(json, "itemType", data.itemType);
    RecordJson::Read(json, "itemTypeKey", data.itemTypeKey);
    RecordJson::ReadElements(json, "costs", data.costs);
    RecordJson::ReadElements(json, "alternativeCosts", data.alternativeCosts);
    RecordJson::ReadElements(json, "restrictions", data.restrictions);
    RecordJson::ReadList(json, "assets", data.assets);
    RecordJson::ReadList(json, "properties", data.properties);
}

}  // namespace Zintar
