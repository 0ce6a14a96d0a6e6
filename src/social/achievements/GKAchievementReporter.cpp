/*
 * Hands an achievement's percent to the shared games service; with a null callback, no outcome
 * comes back here.
 */
#include "social/achievements/GKAchievementReporter.h"

#include "platform/social/GamesService.h"

namespace Zintar {

void GKAchievementReporter::ReportAchievement(const std::string& id, float percent, bool /*completed*/) {
    social::GamesService::Instance().ReportProgress(id, static_cast<double>(percent), nullptr);
}

}  // namespace Zintar
