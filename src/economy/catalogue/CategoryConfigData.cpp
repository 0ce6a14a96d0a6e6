/*
 * Copies, prints and converts one item category row to and from JSON. Copying clones the three
 * lists, and assignment is built on that copy. The two JSON functions use matching keys and paired
 * RecordJson helpers, so a field added to the class has to be added to the copy constructor and to
 * both of them.
 */
#include "economy/catalogue/CategoryConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

// Written by hand because the lists go through Clone; a member left out here would silently take
// its default in every copy.
CategoryConfigData::CategoryConfigData(const CategoryConfigData& other)
    : ConfigData(other),
      id(other.id),
      name(other.name),
      restrictions(ICollectionExtensions::Clone(other.restrictions)),
      assets(ICollectionExtensions::Clone(other.assets)),
      properties(ICollectionExtensions::Clone(other.properties)),
      index(other.index) {}

CategoryConfigData& CategoryConfigData::operator=(const CategoryConfigData& other) {
    if (this != &other) {
        // Cloning happens in a temporary first, so if it throws, this row is unchanged. The move
        // that follows is noexcept and picks the move assignment, so it does not call this
        // operator again.
        CategoryConfigData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string CategoryConfigData::ToLogString() const {
    return engine::TextFormat::Format(
        "CategoryConfigData: Id: {0}, Name: {1}, \n\tIndex: {2}\n\tRestrictions: {3},\n\tAssets: {4},\n\tProperties: {5}",
        id, name, index, ICollectionExtensions::ArrayString(restrictions), ICollectionExtensions::ArrayString(assets),
        ICollectionExtensions::ArrayString(properties));
}

void to_json(nlohmann::json& json, const CategoryConfigData& data) {
    // Discards whatever the target held, so no stale keys survive.
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["name"] = data.name;
    json["restrictions"] = RecordJson::WriteElements(data.restrictions);
    json["assets"] = RecordJson::WriteList(data.assets);
    json["properties"] = RecordJson::WriteList(data.properties);
    json["index"] = data.index;
}

void from_json(const nlohmann::json& json, CategoryConfigData& data) {
    // The shape is checked before any key is read; the name identifies the row type.
    RecordJson::RequireObject(json, "CategoryConfigData");
    RecordJson::Read(json, "id", data.id);
    RecordJson::Read(json, "name", data.name);
    // Restrictions use the element helpers and the other two lists the plain ones, mirroring
    // to_json; changing one side alone would break the round trip.
    RecordJson::ReadElements(json, "restrictions", data.restrictions);
    RecordJson::ReadList(json, "assets", data.assets);
    RecordJson::ReadList(json, "properties", data.properties);
    RecordJson::Read(json, "index", data.index);
}

}  // namespace Zintar
