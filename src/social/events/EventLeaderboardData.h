#pragma once
// What the event service answers: which event popup the entry button opens,
// and the result of both bucket leaderboard requests.
#include <optional>
#include <vector>

#include "social/leaderboards/LeaderboardPlayerData.h"

namespace Zintar {

enum class EventDispatch { noInternet = 0, showCurrent = 1, showAvailable = 2, noEvents = 3, requestFailed = 4 };

// The two leaderboard kinds; no operation takes them.
enum class EventScoresRequestType { TopScores = 0, Me = 1 };
struct EventScores {};

struct EventLeaderboardData {
    // The player's rank; -1 when the answer gives none.
    int rank = -1;
    // The lines in the server's order; none when the request failed.
    std::optional<std::vector<LeaderboardPlayerData>> leaderboardData;
};

}  // namespace Zintar
