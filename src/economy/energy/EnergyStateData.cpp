/*
 * Maps the energy row to JSON and to a log line, carrying the charge time as plain text without
 * parsing it.
 */
#include "economy/energy/EnergyStateData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

std::string EnergyStateData::ToLogString() const { return "lastChargeTime:" + lastChargeTime; }

void to_json(nlohmann::json& json, const EnergyStateData& data) {
    json = nlohmann::json{{"lastChargeTime", data.lastChargeTime}};
}

void from_json(const nlohmann::json& json, EnergyStateData& data) {
    // Supplies the fallback, so a missing key resets a reused object to the zero date; a null
    // value throws a type error instead.
    EnergyStateData defaults;
    data.lastChargeTime = json.value("lastChargeTime", defaults.lastChargeTime);
}

}  // namespace Zintar
