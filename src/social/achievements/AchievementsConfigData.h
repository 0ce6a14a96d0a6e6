#pragma once
// One row of "achievement_config": the game's key of an achievement, its id on
// the platform games service, the progress that reaches it and the store it
// belongs to ("google", "ios" or "all").
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class AchievementsConfigData final : public ConfigData<AchievementsConfigData> {
public:
    std::string id;
    std::string name;
    std::string achievementId;
    int progress = 0;
    std::string store;

    std::string GetTableName() const override { return "achievement_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

// JSON: the field names as keys; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const AchievementsConfigData& data);
void from_json(const nlohmann::json& json, AchievementsConfigData& data);

}  // namespace Zintar
