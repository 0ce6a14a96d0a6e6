#pragma once
// What the analytics catalogue reads of a level: the level controller's
// counters at the moment of an event (LevelAnalyticsCounters, through
// GameBase::AnalyticsCounters), and the mission moments the controller
// reports (LevelMissionReported), each with the values only the level knows.
#include <array>
#include <memory>
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

struct LevelAnalyticsCounters {
    int numberBoughtBoosters = 0;  // summon tokens got on this level's booster screen
    int numberUsedBoosters = 0;    // summon power-ups used in this level
    int numberOfRevivesUsed = 0;
    int mealsEaten = 0;            // the level's score
    int remainingTimeUntilEndLevel = 0;  // whole seconds left on the level clock
    int numberAngryPatrons = 0;
    bool RVWatchedForRevive = false;
    bool angerManagementMode = false;  // the level's game mode is ANGER_MANAGEMENT
    // Each of the first three interventions as "DIRECTION_EFFECT"; "NONE" when it did not happen.
    std::string interventionOne = "NONE", interventionTwo = "NONE", interventionThree = "NONE";
};

struct LevelMissionReport {
    enum class Kind { Loaded, Started, Completed, Failed, Abandoned, Powerup, LevelUp };
    Kind kind = Kind::Started;
    bool isTutorial = false;
    std::string levelObjectivePrimary;
    int levelObjectiveStarOne = 0, levelObjectiveStarTwo = 0, levelObjectiveStarThree = 0;
    std::string missionID, missionName;
    int initialLevelNumberOfStars = 0;
    int coinsCollectedInThisRun = 0;
    int levelStarsWon = 0;
    int remainingTimeUntilEndLevel = 0;
    // Failed and Abandoned: the termination reason; Powerup: the level status; Loaded: the loading step.
    std::string text;
    // Powerup: level, spawn and used counts of invisibility, time freeze, pizza, teddy bear and dog, in that order.
    std::array<int, 15> powerups{};
};

struct LevelMissionReported final : ioc::Signal<std::shared_ptr<LevelMissionReport>> {};

}  // namespace Zintar
