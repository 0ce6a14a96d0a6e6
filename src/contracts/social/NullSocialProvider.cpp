/*
 * Stores listeners under fresh ids and answers the other calls with a debug line. Init and
 * Authenticate report no result to the listeners, so code that waits for one keeps waiting.
 */
#include "contracts/social/NullSocialProvider.h"

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {
// Takes a view, not a copy: the joined texts passed below are temporaries that live only until
// this call returns.
void Line(std::string_view text) { CoreLogger::LogDebug("NullSocialProvider", text); }
}  // namespace

ISocialService::ListenerId NullSocialProvider::AddOnAuthenticate(std::function<void(bool)> listener) {
    // The counter is raised first and shared with the sign-out listeners, so ids start at 1 and
    // the two maps never hold the same one: a first listener here gets 1, a sign-out listener
    // after it 2.
    onAuthenticate_[++next_] = std::move(listener);
    return next_;
}

ISocialService::ListenerId NullSocialProvider::AddOnSignOut(std::function<void()> listener) {
    onSignOut_[++next_] = std::move(listener);
    return next_;
}

void NullSocialProvider::Init() { Line("init called"); }
void NullSocialProvider::Authenticate() { Line("authenticate user called"); }
void NullSocialProvider::SignOut() { Line("sign out"); }
void NullSocialProvider::ReportProgress(const std::string& achievementId, double progress) {
    Line("reporting achievement " + achievementId + ": " + engine::TextFormat::ToText(progress));
}
void NullSocialProvider::ResetAllAchievements() { Line("resetting achievements"); }
void NullSocialProvider::SetPlayerScore(const std::string& leaderboardId, std::int64_t score) {
    Line("reporting for leaderboard " + leaderboardId + ": " + std::to_string(score));
}
void NullSocialProvider::ShowLeaderboard() { Line("Leaderboard showing"); }
void NullSocialProvider::ShowAchievements() { Line("Achievements showing"); }

}  // namespace Zintar
