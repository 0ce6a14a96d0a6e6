#pragma once
// Field mapping shared by the catalogue's records: a key that is missing or
// null keeps the field's default, enumerations travel as their numbers, and
// null entries of a list carry nothing and are dropped. A value of the wrong
// JSON kind throws nlohmann's type error, so the database reports the row.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/economy/GameElementData.h"

namespace Zintar::RecordJson {

// Rows are JSON objects; anything else is refused before any field is read.
void RequireObject(const nlohmann::json& json, const char* record);

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>) {
        field = static_cast<T>(it->template get<std::underlying_type_t<T>>());
    } else {
        it->get_to(field);
    }
}

template <class T>
void ReadList(const nlohmann::json& json, const char* key, std::vector<T>& field) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    std::vector<T> list;
    for (const auto& entry : it->template get_ref<const nlohmann::json::array_t&>()) {
        if (!entry.is_null()) list.push_back(entry.template get<T>());
    }
    field = std::move(list);
}

void ReadElements(const nlohmann::json& json, const char* key, GameElementList& field);
nlohmann::json WriteElements(const GameElementList& list);

template <class T>
nlohmann::json WriteList(const std::vector<T>& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& entry : list) array.push_back(entry);
    return array;
}

}  // namespace Zintar::RecordJson
