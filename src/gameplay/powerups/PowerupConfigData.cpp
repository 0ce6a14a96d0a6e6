/*
 * Converts a power-up row to and from JSON and names its kind. The kind travels as a number, so
 * both directions must keep the same keys and the same integer form.
 */
#include "gameplay/powerups/PowerupConfigData.h"

#include <nlohmann/json.hpp>

#include "gameplay/config/ConfigJson.h"

namespace Zintar::powerups {

void to_json(nlohmann::json& json, const PowerupConfigData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"type", static_cast<int>(data.type)},
                          {"itemGroupId", data.itemGroupId},
                          {"durations", data.durations},
                          {"weights", data.weights}};
}

// Fills a fresh record and moves it into `data` at the end, so an exception on the way leaves the
// caller's row as it was.
void from_json(const nlohmann::json& json, PowerupConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "PowerupConfigData row");
    PowerupConfigData read;
    int type = 0;
    Read(json, "id", read.id);
    Read(json, "type", type);
    // The number is not checked against the enumeration; an unknown one is kept, and KindName
    // prints it as digits.
    read.type = static_cast<PowerupConfigData::Type>(type);
    Read(json, "itemGroupId", read.itemGroupId);
    Read(json, "durations", read.durations);
    Read(json, "weights", read.weights);
    data = std::move(read);
}

std::string KindName(PowerupConfigData::Type type) {
    using T = PowerupConfigData::Type;
    switch (type) {
        case T::NONE: return "NONE";
        case T::INVISIBILITY: return "INVISIBILITY";
        case T::PIBBO: return "PIBBO";
        case T::PLUSHK: return "PLUSHK";
        case T::TIMEFREEZE: return "TIMEFREEZE";
        case T::PIZZA: return "PIZZA";
        case T::DUSKO: return "DUSKO";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Zintar::powerups
