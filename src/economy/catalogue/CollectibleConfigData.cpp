/*
 * Turns a collectible row into log text, and to and from JSON. Writer and reader share the same
 * four keys, so a field added to the record has to be added to both functions or it is lost on a
 * round trip.
 */
#include "economy/catalogue/CollectibleConfigData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

std::string CollectibleConfigData::ToLogString() const {
    return engine::TextFormat::Format("CollectibleConfigData: Id:{0}, Name: {1}, Assets: {2}, Properties:{3}", id, name,
                                      ICollectionExtensions::ArrayString(assets),
                                      ICollectionExtensions::ArrayString(properties));
}

void to_json(nlohmann::json& json, const CollectibleConfigData& data) {
    // Assigning a new object drops whatever the caller's json held, so no old keys survive beside
    // the four written here.
    json = nlohmann::json::object();
    json["id"] = data.id;
    json["name"] = data.name;
    json["assets"] = RecordJson::WriteList(data.assets);
    json["properties"] = RecordJson::WriteList(data.properties);
}

void from_json(const nlohmann::json& json, CollectibleConfigData& data) {
    RecordJson::RequireObject(json, "CollectibleConfigData");
    RecordJson::Read(json, "id", data.id);
    RecordJson::Read(json, "name", data.name);
    RecordJson::ReadList(json, "assets", data.assets);
    RecordJson::ReadList(json, "properties", data.properties);
}

}  // namespace Zintar
