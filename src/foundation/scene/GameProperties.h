#pragma once
// The game's leaderboard id, as a data record.
#include <string>

#include <nlohmann/json.hpp>

namespace Zintar {

struct GameProperties {
    std::string leaderboardId;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameProperties, leaderboardId)
};

}  // namespace Zintar
