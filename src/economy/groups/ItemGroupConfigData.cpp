/*
 * Copies, logs and converts to and from JSON one item group record. The copy constructor does the
 * deep copying, and copy assignment builds on it through a temporary that is then moved in. The
 * two JSON functions use the same nine keys, so a field added to the record has to be added to
 * both of them, to the copy constructor and to the log text.
 */
#include "economy/groups/ItemGroupConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

// The switch has no default, so a number outside the enum, such as 7 from stored data, leaves it
// and comes back as "7".
std::string ToString(ItemGroupConfigType type) {
    switch (type) {
        case ItemGroupConfigType::Pack: return "Pack";
        case ItemGroupConfigType::Upgrades: return "Upgrades";
    }
    return std::to_string(static_cast<int>(type));
}

// The item ids are plain strings, so copying the vector is enough; the other three lists go
// through Clone to get their own elements. A field left out of this list would silently take its
// default value in every copy.
ItemGroupConfigData::ItemGroupConfigData(const ItemGroupConfigData& other)
    : ConfigData(other),
      id(other.id),
      name(other.name),
      category(other.category),
      index(other.index),
      type(other.type),
      items(other.items),
      restrictions(ICollectionExtensions::Clone(other.restrictions)),
      assets(ICollectionExtensions::Clone(other.assets)),
      properties(ICollectionExtensions::Clone(other.properties)) {}

// The copy is finished before this object is touched, so an exception while cloning leaves the old
// values in place. The last step picks the defaulted move assignment, so it does not call this
// operator again.
ItemGroupConfigData& ItemGroupConfigData::operator=(const ItemGroupConfigData& other) {
    if (this != &other) {
        ItemGroupConfigData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string ItemGroupConfigData::ToLogString() const {
    return engine::TextFormat::Format(
        "ItemGroupConfigData: Id: {0}, Name: {1},  Category: {2}, Index: {3}\n\tType: {4},\n\tRestrictions: {5},\n\t"
        "ItemIds: {6}\n\tAssets: {7},\n\tProperties: {8}",
        id, name, category, index, Zintar::ToString(type), ICollectionExtensions::ArrayString(restrictions),
        ICollectionExtensions::ArrayString(items), ICollectionExtensions::ArrayString(assets),
        ICollectionExtensions::ArrayString(properties));
}

// The type is stored as its number, Pack as 0 and Upgrades as 1, so renumbering the enum changes
// the meaning of stored rows. Whatever the json value held before is discarded.
void to_json(nlohmann::json& json, const ItemGroupConfigData& data) {
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["name"] = data.name;
    json["category"] = data.category;
    json["index"] = data.index;
    json["type"] = static_cast<int>(data.type);
    json["items"] = data.items;
    json["restrictions"] = RecordJson::WriteElements(data.restrictions);
    json["assets"] = RecordJson::WriteList(data.assets);
    json["properties"] = RecordJson::WriteList(data.properties);
}

void from_json(const nlohmann::json& json, ItemGroupConfigData& data) {
    RecordJson::RequireObject(json, "ItemGroupConfigData");
    RecordJson::Read(json, "id", data.id);
    RecordJson::Read(json, "name", data.name);
    RecordJson::Read(json, "category", data.category);
    RecordJson::Read(json, "index", data.index);
    RecordJson::Read(json, "type", data.type);
    RecordJson::ReadList(json, "items", data.items);
    RecordJson::ReadElements(json, "restrictions", data.restrictions);
    RecordJson::ReadList(json, "assets", data.assets);
    RecordJson::ReadList(json, "properties", data.properties);
}

}  // namespace Zintar
