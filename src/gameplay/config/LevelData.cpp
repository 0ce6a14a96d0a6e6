#include "gameplay/config/LevelData.h"

#include <cmath>
#include <limits>

namespace Zintar {

int WholeSeconds(float seconds) {
    // A float outside int's range (or NaN from a bad row) would be undefined to convert.
    if (std::isnan(seconds)) return 0;
    constexpr float high = 2147483520.0f;  // the largest float below 2^31
    if (seconds >= high) return std::numeric_limits<int>::max();
    if (seconds <= -high) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

LevelData::LevelData(LevelConfigData row) : config(std::move(row)) {
    levelTimeLeft = config.timer;
    currentTime = WholeSeconds(levelTimeLeft);
    pointsUntilNextStar = {config.oneStarScore, config.twoStarsScore, config.threeStarsScore};
    maxStars = static_cast<int>(pointsUntilNextStar.size());
    minScore = pointsUntilNextStar.front();
    maxScore = pointsUntilNextStar.back();
}

}  // namespace Zintar
