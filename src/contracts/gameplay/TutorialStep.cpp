/*
 * Maps the tutorial's kinds and steps to text by using the enum's number as an index into a fixed
 * table. Both overloads work alike and share no state, and a number outside the table is returned
 * as digits.
 */
#include "contracts/gameplay/TutorialStep.h"

#include <array>

namespace Zintar {

std::string ToString(TutorialLevelType type) {
    // Position must equal the enumerator's value: HEARTS is 8 and so stands ninth. A new
    // enumerator needs a name here and a larger size; raising the size alone leaves a null pointer
    // at the end.
    static constexpr std::array<const char*, 12> names = {
        "NONE",  "MAIN",   "ANGER",  "TIMER",         "SUMMON_DUSKO", "POWERUP_INVISIBILITY",
        "STOP_LEAVING", "HUNGER", "HEARTS", "POWERUP_PIBBO", "NO_FOOD",     "BEAM"};
    const int value = static_cast<int>(type);
    if (value >= 0 && value < static_cast<int>(names.size())) return names[static_cast<std::size_t>(value)];
    return std::to_string(value);
}

std::string ToString(TutorialStep step) {
    static constexpr std::array<const char*, 28> names = {
        "NONE",
        "MAIN_STEP_1",
        "TIMER_STEP_1",
        "BEAM_1",
        "BEAM_2",
        "BEAM_3",
        "BEAM_4",
        "ANGER_STEP_1",
        "ANGER_STEP_2",
        "ANGER_STEP_3",
        "POWERUP_INVISIBILITY_STEP_1",
        "POWERUP_INVISIBILITY_STEP_2",
        "SUMMON_DUSKO_STEP_1",
        "SUMMON_DUSKO_STEP_2",
        "NO_FOOD_STEP_1",
        "STOP_LEAVING_STEP_1",
        "STOP_LEAVING_STEP_2",
        "POWERUP_PIBBO_STEP_1",
        "HEARTS_1",
        "HUNGER_STEP_1",
        "UNSEQUENCED_STEP_WARNING",
        "UNSEQUENCED_STEP_RED_BEAM",
        "UNSEQUENCED_STEP_TAKE_NEW_POWERUP_INVISIBILITY",
        "UNSEQUENCED_STEP_HERO_SAVED_BY_POWERUP_INVISIBILITY",
        "UNSEQUENCED_STEP_NO_FOOD",
        "UNSEQUENCED_STEP_LEAVING",
        "REMINDER_TIME_BELOW_TUT_LIMIT",
        "REMINDER_LEVEL_FAILED_DUE_TIME_OUT"};
    const int value = static_cast<int>(step);
    // The check covers both ends, since the enum is a signed int: 27 gives the last name, while 28
    // and -1 come back as "28" and "-1".
    if (value >= 0 && value < static_cast<int>(names.size())) return names[static_cast<std::size_t>(value)];
    return std::to_string(value);
}

}  // namespace Zintar
