#pragma once
// One prize of a timed event: what is won, and the threshold it belongs to
// (the event score that reaches a progression prize, or the final rank a rank
// prize applies to).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/economy/GameElementData.h"

namespace Zintar {

class EventPrizeData {
public:
    // A new prize is an Item with an empty key and 0.
    GameElementData prize{GameElementType::Item, "", 0};
    int value = 0;

    EventPrizeData Clone() const { return *this; }
    // "[EventPrizeData: ItemId={0}, Value={1}]" with the prize element's text.
    std::string ToString() const;
};

// JSON: {"prize": {...}, "value": ...}; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const EventPrizeData& data);
void from_json(const nlohmann::json& json, EventPrizeData& data);

}  // namespace Zintar
