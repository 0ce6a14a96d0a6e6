#pragma once
// The config model of "achievement_config".
#include <string>

#include "data/models/ConfigModel.h"
#include "social/achievements/AchievementsConfigData.h"

namespace Zintar {

class AchievementsConfigModel : public ConfigModel<AchievementsConfigData> {
public:
    using ConfigModel::ConfigModel;

    // The platform id of the first row with this name whose store is the running
    // platform's store type or "all"; empty when no row matches.
    std::string GetAchievementId(const std::string& name) const;
};

}  // namespace Zintar
