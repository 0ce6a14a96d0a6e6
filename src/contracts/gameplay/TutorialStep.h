#pragma once
// The in-level tutorial's kinds and steps (TutorialLevel::TutorialLevelType and
// TutorialLevel::TutorialStep): stored in a level's configuration as numbers,
// carried by the tutorial signals and sent to analytics by name.
#include <string>

namespace Zintar {

enum class TutorialLevelType : int {
    NONE = 0,
    MAIN = 1,
    ANGER = 2,
    TIMER = 3,
    SUMMON_DUSKO = 4,
    POWERUP_INVISIBILITY = 5,
    STOP_LEAVING = 6,
    HUNGER = 7,
    HEARTS = 8,
    POWERUP_PIBBO = 9,
    NO_FOOD = 10,
    BEAM = 11,
};

enum class TutorialStep : int {
    NONE = 0,
    MAIN_STEP_1 = 1,
    TIMER_STEP_1 = 2,
    BEAM_1 = 3,
    BEAM_2 = 4,
    BEAM_3 = 5,
    BEAM_4 = 6,
    ANGER_STEP_1 = 7,
    ANGER_STEP_2 = 8,
    ANGER_STEP_3 = 9,
    POWERUP_INVISIBILITY_STEP_1 = 10,
    POWERUP_INVISIBILITY_STEP_2 = 11,
    SUMMON_DUSKO_STEP_1 = 12,
    SUMMON_DUSKO_STEP_2 = 13,
    NO_FOOD_STEP_1 = 14,
    STOP_LEAVING_STEP_1 = 15,
    STOP_LEAVING_STEP_2 = 16,
    POWERUP_PIBBO_STEP_1 = 17,
    HEARTS_1 = 18,
    HUNGER_STEP_1 = 19,
    UNSEQUENCED_STEP_WARNING = 20,
    UNSEQUENCED_STEP_RED_BEAM = 21,
    UNSEQUENCED_STEP_TAKE_NEW_POWERUP_INVISIBILITY = 22,
    UNSEQUENCED_STEP_HERO_SAVED_BY_POWERUP_INVISIBILITY = 23,
    UNSEQUENCED_STEP_NO_FOOD = 24,
    UNSEQUENCED_STEP_LEAVING = 25,
    REMINDER_TIME_BELOW_TUT_LIMIT = 26,
    REMINDER_LEVEL_FAILED_DUE_TIME_OUT = 27,
};

// The member's name; for a value without a member, its number.
std::string ToString(TutorialLevelType type);
std::string ToString(TutorialStep step);

}  // namespace Zintar
