/*
 * Turns vectors, quaternions and ranges into keyed JSON objects and back. Readers call
 * RequireObject before the first Read, since find on a list or number just reports no key and
 * would yield defaults. Range converts through the hooks nlohmann finds by itself; vectors and
 * quaternions need explicit calls.
 */
#include "gameplay/config/ConfigJson.h"

#include <string>

namespace Zintar {

namespace configjson {

void RequireObject(const nlohmann::json& json, const char* what) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, std::string(what) + " is not a JSON object", &json);
}

nlohmann::json ToJson(const engine::Vector3& v) { return nlohmann::json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

engine::Vector3 Vector3FromJson(const nlohmann::json& json) {
    RequireObject(json, "position");
    engine::Vector3 v;
    Read(json, "x", v.x);
    Read(json, "y", v.y);
    Read(json, "z", v.z);
    return v;
}

nlohmann::json ToJson(const engine::Quaternion& q) {
    return nlohmann::json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}

engine::Quaternion QuaternionFromJson(const nlohmann::json& json) {
    RequireObject(json, "rotation");
    engine::Quaternion q;
    Read(json, "x", q.x);
    Read(json, "y", q.y);
    Read(json, "z", q.z);
    Read(json, "w", q.w);
    return q;
}

}  // namespace configjson

void to_json(nlohmann::json& json, const Range& range) { json = nlohmann::json{{"min", range.min}, {"max", range.max}}; }

void from_json(const nlohmann::json& json, Range& range) {
    configjson::RequireObject(json, "Range");
    // Both bounds start at 0, so {"max": 4} alone gives Range(0, 4), whatever the field held
    // before.
    float min = 0.0f;
    float max = 0.0f;
    configjson::Read(json, "min", min);
    configjson::Read(json, "max", max);
    range = Range(min, max);
}

}  // namespace Zintar
