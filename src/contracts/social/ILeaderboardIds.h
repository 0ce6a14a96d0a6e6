#pragma once
// The platform games service's leaderboard ids by the game's own names, for
// callers below the social subsystem (the level end screen posts the level
// total through ISocialService with the id found here).
#include <string>

namespace Zintar {

class ILeaderboardIds {
public:
    virtual ~ILeaderboardIds() = default;
    // The running platform's id of the named leaderboard; empty when none is configured.
    virtual std::string GetLeaderboardId(const std::string& name) const = 0;
};

}  // namespace Zintar
