#pragma once
// The reporter the SDK's social service uses on the platform's own games
// service: the percent, widened to double, goes to the platform's social
// interface without a completion callback. The completed flag is not used.
#include <string>

namespace Zintar {

class GKAchievementReporter {
public:
    static void ReportAchievement(const std::string& id, float percent, bool completed);
};

}  // namespace Zintar
