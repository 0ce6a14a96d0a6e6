#pragma once
// The entry of every weighted choice in the game's tables: an item id and its
// relative chance.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zintar {

class WeightedItem {
public:
    std::string itemId;
    float weight = 0.0f;

    WeightedItem Clone() const { return *this; }
};

// JSON: {"itemId", "weight"}; missing keys keep the defaults.
void to_json(nlohmann::json& json, const WeightedItem& item);
void from_json(const nlohmann::json& json, WeightedItem& item);

}  // namespace Zintar
