#include "contracts/social/NullSocialProvider.h"

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

void NullSocialProvider::Init() { CoreLogger::LogDebug("NullSocialProvider", "init called"); }

void NullSocialProvider::ReportProgress(const std::string& achievementId, double progress) {
    CoreLogger::LogDebug("NullSocialProvider",
                         engine::TextFormat::Format("reporting achievement {0}: {1}", achievementId, progress));
}

void NullSocialProvider::SetPlayerScore(const std::string& leaderboardId, std::int64_t score) {
    CoreLogger::LogDebug("NullSocialProvider",
                         engine::TextFormat::Format("reporting for leaderboard {0}: {1}", leaderboardId, score));
}

}  // namespace Zintar
