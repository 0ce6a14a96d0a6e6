#pragma once
// The kinds of analytics report the game server takes.

namespace Zintar {

enum class WelkAnalyticsEventType : int {
    LevelReport = 0,
    ReviveReport = 1,
    CinemaReport = 2,
    CustomReport = 3,
};

}  // namespace Zintar
