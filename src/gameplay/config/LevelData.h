#pragma once
// The running record of the level being played, made once per level build from
// its configuration row and handed to the level's views with LevelInitialized.
#include <vector>

#include "gameplay/config/LevelConfigData.h"

namespace Zintar {

class LevelData {
public:
    // The time, thresholds (one-, two-, three-star scores) and score bounds from
    // the row; counters at 0; currentTime is the timer truncated toward zero.
    explicit LevelData(LevelConfigData config);

    LevelConfigData config;
    float levelTimeLeft = 0.0f;
    int currentTime = 0;
    std::vector<int> pointsUntilNextStar;
    int minScore = 0;
    int maxScore = 0;
    int maxStars = 0;
    int currentStarIndex = 0;
    int starsEarned = 0;
    int reviveCounter = 0;
    float powerUpTime = 15.0f;
    float delayBeforeAnimOutObjectiveMsg = 1.2f;
};

// The whole seconds of a clock value, truncated toward zero and held within int.
int WholeSeconds(float seconds);

}  // namespace Zintar
