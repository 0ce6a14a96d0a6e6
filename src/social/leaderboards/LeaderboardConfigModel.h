#pragma once
// The config model of "leaderboard_config".
#include <string>

#include "data/models/ConfigModel.h"
#include "social/leaderboards/LeaderboardConfigData.h"

namespace Zintar {

class LeaderboardConfigModel : public ConfigModel<LeaderboardConfigData> {
public:
    using ConfigModel::ConfigModel;

    // The platform id of the first row, in table order, with this name whose
    // store is the running platform's store type or "all"; empty when none matches.
    std::string GetLeaderboardId(const std::string& name) const;
};

}  // namespace Zintar
