#pragma once
// Why a level ended (Game::LevelEndCause). The level controller names it as its
// own member type; signals, popups and reports carry it.
#include <string>

namespace Zintar {

enum class LevelEndCause : int {
    WIN = 0,
    FAIL_CAUGHT = 1,
    FAIL_TIME_OUT = 2,
    FAIL_OBJECTIVE_UNFULFILLED = 3,
    FAIL_ALL_PATRONS_LEFT = 4,
    QUIT = 5,
};

// The member's name; for a value without a member, its number.
std::string ToString(LevelEndCause cause);

}  // namespace Zintar
