#pragma once
// A change of the player's position and of the player's team's position in
// the team leaderboards.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zintar {

class RankChange {
public:
    int teamRank = 0;
    int previousTeamRank = 0;
    int playerRank = 0;
    int previousPlayerRank = 0;

    RankChange() = default;
    // Note the order: the player's ranks first, then the team's.
    RankChange(int playerRank, int previousPlayerRank, int teamRank, int previousTeamRank)
        : teamRank(teamRank),
          previousTeamRank(previousTeamRank),
          playerRank(playerRank),
          previousPlayerRank(previousPlayerRank) {}

    bool IsPlayerRankChanged() const { return playerRank != previousPlayerRank; }
    bool IsTeamRankChanged() const { return teamRank != previousTeamRank; }
    // Its JSON object, fields in declaration order.
    std::string ToString() const;
};

void to_json(nlohmann::json& json, const RankChange& change);
void from_json(const nlohmann::json& json, RankChange& change);

}  // namespace Zintar
