#pragma once
// One placed item of a room layout or a level: its kind (the key into the
// visual style's template choices), where it stands, its rotation, and for a
// touch area the id by which patrons and the safe zone name it. Also the
// depth rule of the level scene (GameZOffset).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class LocatorDescription {
public:
    std::string itemName;
    engine::Vector3 localPosition;
    engine::Quaternion localRotation = engine::Quaternion::identity();
    int id = -1;

    LocatorDescription Clone() const { return *this; }
};

// JSON: {"itemName", "localPosition": {x, y, z}, "localRotation": {x, y, z, w},
// "id"}; missing keys keep the defaults.
void to_json(nlohmann::json& json, const LocatorDescription& description);
void from_json(const nlohmann::json& json, LocatorDescription& description);

// (0, 0, 5 × v.y): what stands lower in the room is drawn nearer the camera.
engine::Vector3 GameZOffset(const engine::Vector3& v);

}  // namespace Zintar
