#pragma once
// JSON forms shared by the level's config rows: a `Range` is {"min", "max"}
// (its current value is not stored and reads as min), a `Pair` is
// {"First", "Second"}, a position {"x", "y", "z"}, a rotation {"x", "y", "z",
// "w"}. Reading a row: a key that is missing or null keeps the field's default;
// a key of the wrong kind throws, so the row does not load (the database logs it).
#include <nlohmann/json.hpp>

#include "foundation/collections/Pair.h"
#include "foundation/collections/Range.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

namespace configjson {

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

// Throws nlohmann's type error unless `json` is an object; `what` names the record.
void RequireObject(const nlohmann::json& json, const char* what);

nlohmann::json ToJson(const engine::Vector3& v);
engine::Vector3 Vector3FromJson(const nlohmann::json& json);
nlohmann::json ToJson(const engine::Quaternion& q);
engine::Quaternion QuaternionFromJson(const nlohmann::json& json);

}  // namespace configjson

void to_json(nlohmann::json& json, const Range& range);
void from_json(const nlohmann::json& json, Range& range);

template <class T1, class T2>
void to_json(nlohmann::json& json, const Pair<T1, T2>& pair) {
    json = nlohmann::json{{"First", pair.First}, {"Second", pair.Second}};
}

template <class T1, class T2>
void from_json(const nlohmann::json& json, Pair<T1, T2>& pair) {
    configjson::RequireObject(json, "Pair");
    Pair<T1, T2> read;
    configjson::Read(json, "First", read.First);
    configjson::Read(json, "Second", read.Second);
    pair = std::move(read);
}

}  // namespace Zintar
