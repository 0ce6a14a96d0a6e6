#pragma once
// One line of a game-server leaderboard (the event buckets), read from a JSON
// object by its keys "playerId" (64-bit), "score", "rank" and "playerName".
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zintar {

struct LeaderboardPlayerData {
    std::int64_t playerId = 0;
    int score = 0;
    int rank = 0;
    std::string playerName;

    // "[LeaderboardPlayerData: playerId={0}, score={1}, rank={2}, playerName={3}]"
    std::string ToString() const;
    LeaderboardPlayerData Clone() const { return *this; }
};

// Missing or null keys keep the defaults; a value of the wrong kind throws.
void to_json(nlohmann::json& json, const LeaderboardPlayerData& data);
void from_json(const nlohmann::json& json, LeaderboardPlayerData& data);

}  // namespace Zintar
