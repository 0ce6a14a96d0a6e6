/*
 * Turns a level-end cause into its enumerator's text, with the number as the fallback.
 */
#include "contracts/gameplay/LevelEndCause.h"

namespace Zintar {

std::string ToString(LevelEndCause cause) {
    switch (cause) {
        case LevelEndCause::WIN: return "WIN";
        case LevelEndCause::FAIL_CAUGHT: return "FAIL_CAUGHT";
        case LevelEndCause::FAIL_TIME_OUT: return "FAIL_TIME_OUT";
        case LevelEndCause::FAIL_OBJECTIVE_UNFULFILLED: return "FAIL_OBJECTIVE_UNFULFILLED";
        case LevelEndCause::FAIL_ALL_PATRONS_LEFT: return "FAIL_ALL_PATRONS_LEFT";
        case LevelEndCause::QUIT: return "QUIT";
    }
    // Reached when the value matches no case, such as a number cast to the enum: 9 gives "9".
    return std::to_string(static_cast<int>(cause));
}

}  // namespace Zintar
