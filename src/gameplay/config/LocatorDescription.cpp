/*
 * Converts a placed item to and from JSON and computes a depth offset from a position. Position
 * and rotation go through the named configjson functions, so from_json does by hand the
 * missing-or-null test that Read does for itemName and id.
 */
#include "gameplay/config/LocatorDescription.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

void to_json(nlohmann::json& json, const LocatorDescription& description) {
    json = nlohmann::json{{"itemName", description.itemName},
                          {"localPosition", configjson::ToJson(description.localPosition)},
                          {"localRotation", configjson::ToJson(description.localRotation)},
                          {"id", description.id}};
}

void from_json(const nlohmann::json& json, LocatorDescription& description) {
    configjson::RequireObject(json, "LocatorDescription");
    LocatorDescription read;
    configjson::Read(json, "itemName", read.itemName);
    if (const auto it = json.find("localPosition"); it != json.end() && !it->is_null())
        read.localPosition = configjson::Vector3FromJson(*it);
    // A rotation object lacking a component takes it from Quaternion's default constructor, not
    // from the identity set on the field.
    if (const auto it = json.find("localRotation"); it != json.end() && !it->is_null())
        read.localRotation = configjson::QuaternionFromJson(*it);
    configjson::Read(json, "id", read.id);
    description = std::move(read);
}

// v.x and v.z play no part: (3, 2, 7) gives (0, 0, 10).
engine::Vector3 GameZOffset(const engine::Vector3& v) { return engine::Vector3(0.0f, 0.0f, v.y * 5.0f); }

}  // namespace Zintar
