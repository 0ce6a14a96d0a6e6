#pragma once
// One row of "leaderboard_config": the game's name of a leaderboard, its id on
// the platform games service and the store it belongs to ("google", "ios" or "all").
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class LeaderboardConfigData final : public ConfigData<LeaderboardConfigData> {
public:
    std::string id;
    std::string name;
    std::string leaderboardId;
    std::string store;

    std::string GetTableName() const override { return "leaderboard_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override {
        return "{ LeaderboardConfigData: id:" + id + " name:" + name + " leaderboardId:" + leaderboardId +
               " store:" + store + "}";
    }
    bool IsBlob() const override { return false; }
};

// JSON: the field names as keys; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const LeaderboardConfigData& data);
void from_json(const nlohmann::json& json, LeaderboardConfigData& data);

}  // namespace Zintar
