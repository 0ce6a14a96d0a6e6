#pragma once
// One power-up kind's durations and offer weights: a row of "powerup_config",
// one JSON blob keyed by field name. Entry k of `durations` and `weights` is
// for the level whose number is k + 1. The kinds themselves are
// Zintar::PowerupConfigData::Type (contracts/gameplay), shared with the
// economy; this record lives in its own namespace beside that kind list.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/gameplay/PowerupConfigData.h"
#include "data/models/IConfigData.h"

namespace Zintar::powerups {

class PowerupConfigData final : public ConfigData<PowerupConfigData> {
public:
    using Type = Zintar::PowerupConfigData::Type;

    // The kind's enumeration name ("INVISIBILITY", ..., "DUSKO").
    std::string id;
    Type type = Type::NONE;
    // Used only as the analytics group of a placed power-up.
    std::string itemGroupId;
    std::vector<float> durations;
    std::vector<float> weights;

    std::string GetTableName() const override { return "powerup_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "PowerupConfigData"; }
    bool IsBlob() const override { return true; }
};

void to_json(nlohmann::json& json, const PowerupConfigData& data);
void from_json(const nlohmann::json& json, PowerupConfigData& data);

// "INVISIBILITY" ... "DUSKO"; "NONE" for NONE; a value without a member: its number.
std::string KindName(PowerupConfigData::Type type);

}  // namespace Zintar::powerups
