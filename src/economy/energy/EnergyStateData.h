#pragma once
// The player's row "energyState": when lives were last charged. The lives
// themselves are the "energy" balance of the currency row.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"

namespace Zintar {

class EnergyStateData final : public StateData<EnergyStateData> {
public:
    // The text a new row holds: the zero date, which only starts the clock at
    // the first charge.
    static constexpr const char* ZeroDateText = "0001-01-01T00:00:00";

    // The clock's local time of the last charge as date-and-time text, in the
    // form the server clock parses back.
    std::string lastChargeTime = ZeroDateText;

    std::string GetStateName() const override { return "energyState"; }
    // "lastChargeTime:{0}"
    std::string ToLogString() const override;
};

// JSON: {"lastChargeTime": ...}; a missing key keeps the zero date.
void to_json(nlohmann::json& json, const EnergyStateData& data);
void from_json(const nlohmann::json& json, EnergyStateData& data);

}  // namespace Zintar
