/*
 * Converts element lists to and from JSON arrays, leaving absent entries out in both directions,
 * so positions can shift across a round trip. Each object read becomes its own new shared element.
 */
#include "economy/state/GameElementListJson.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace Zintar::GameElementListJson {

nlohmann::json Write(const GameElementList& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& element : list) {
        if (element) array.push_back(*element);
    }
    return array;
}

GameElementList Read(const nlohmann::json& json) {
    GameElementList list;
    if (json.is_null()) return list;
    for (const auto& entry : json.get_ref<const nlohmann::json::array_t&>()) {
        if (entry.is_null()) continue;
        list.push_back(std::make_shared<GameElementData>(entry.get<GameElementData>()));
    }
    return list;
}

}  // namespace Zintar::GameElementListJson
