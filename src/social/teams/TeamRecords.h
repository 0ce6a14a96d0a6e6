#pragma once
// The records of the team requests and answers, mapped to JSON by field name
// (a missing key keeps the default, enumerations travel as their numbers),
// and the player's membership row "teamState".
//
// Rules:
//   - TeamData.Clone and TeamStateData.Clone share the `teamInfo` record with
//     the source (it is held by shared_ptr); TeamData.Clone copies each
//     property. A new record's `teamInfo` is an empty TeamInfo, never null.
//   - ToString of TeamData and TeamInfo is their JSON text; ToLogString of
//     TeamStateData is the row's JSON text.
//   - TeamData.GetProperty answers the first property with that id, or a new
//     empty one; GetMedals parses the property named after the medal as a
//     decimal integer, 0 when absent or not a number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "data/util/GenericPropertyData.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

enum class TeamMedalType { gold = 0, silver = 1, bronze = 2 };

class TeamInfo {
public:
    std::string id;
    std::string name;
    std::int32_t fansCount = 0;
    // The team's country code.
    std::string countryId;
    std::vector<AssetData> assets;

    std::string ToString() const;
};

class TeamData {
public:
    // The team id, used in request paths.
    std::string id;
    std::shared_ptr<TeamInfo> teamInfo = std::make_shared<TeamInfo>();
    std::int32_t fansCount = 0;
    std::int32_t score = 0;
    std::int32_t rankChange = 0;
    std::vector<GenericPropertyData> properties;

    TeamData Clone() const;
    std::string ToString() const;
    GenericPropertyData GetProperty(const std::string& propertyId) const;
    int GetMedals(TeamMedalType medal) const;
};

class TeamStateData final : public IStateData {
public:
    std::shared_ptr<TeamInfo> teamInfo = std::make_shared<TeamInfo>();
    // The member's player id.
    std::int64_t id = 0;
    std::int32_t score = 0;
    std::int32_t fansCount = 0;
    std::string playerName;
    std::string playerImage;

    std::string GetStateName() const override { return "teamState"; }
    std::string ToLogString() const override;
    std::unique_ptr<IStateData> Clone() const override { return std::make_unique<TeamStateData>(*this); }
};

void to_json(nlohmann::json& json, const TeamInfo& info);
void from_json(const nlohmann::json& json, TeamInfo& info);
void to_json(nlohmann::json& json, const TeamData& team);
void from_json(const nlohmann::json& json, TeamData& team);
void to_json(nlohmann::json& json, const TeamStateData& state);
void from_json(const nlohmann::json& json, TeamStateData& state);

}  // namespace Zintar
