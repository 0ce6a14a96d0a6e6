/*
 * Simulates a games service in memory: calls are recorded, and their outcomes are fixed at the
 * call but reach the callbacks through answers_ on a later delivery. Authenticate therefore
 * changes authenticated_ only when its answer is delivered, while both kinds of sign-out clear it
 * at once.
 */
#include "platform/social/GamesService.h"

#include "platform/engine/Engine.h"

namespace social {

namespace {
// Kept until the process ends (never destroyed after the engine it hooks into).
GamesService*& Slot() {
    static GamesService* service = nullptr;
    return service;
}
}  // namespace

std::string ToString(UIStatus status) {
    switch (status) {
        case UIStatus::Valid: return "Valid";
        case UIStatus::InternalError: return "InternalError";
        case UIStatus::NotAuthorized: return "NotAuthorized";
        case UIStatus::VersionUpdateRequired: return "VersionUpdateRequired";
        case UIStatus::Timeout: return "Timeout";
        case UIStatus::UserClosedUI: return "UserClosedUI";
        case UIStatus::UiBusy: return "UiBusy";
        case UIStatus::LeftRoom: return "LeftRoom";
    }
    // Reached by values outside the enum: a status of -7 gives "-7".
    return std::to_string(static_cast<int>(status));
}

GamesService& GamesService::Instance() {
    if (!Slot()) Slot() = new GamesService();
    return *Slot();
}

void GamesService::ResetForTests() {
    delete Slot();
    Slot() = nullptr;
}

GamesService::GamesService() = default;

GamesService::~GamesService() = default;

int GamesService::Deliver() { return answers_.Deliver(); }

void GamesService::Initialize(ClientConfiguration configuration) {
    configuration_ = std::move(configuration);
    initialized_ = true;
}

// A sign-out by the game is counted but does not run the sign-out callback; PlayerSignsOut does
// the reverse.
void GamesService::SignOut() {
    ++signOuts_;
    authenticated_ = false;
}

void GamesService::PlayerSignsOut() {
    authenticated_ = false;
    // The flag is cleared first, so the callback already finds the user signed out.
    if (onSignOut_) onSignOut_();
}

void GamesService::Authenticate(std::function<void(bool)> callback) {
    ++signInAttempts_;
    bool accepted = true;
    if (!signIns_.empty()) {
        accepted = signIns_.front();
        signIns_.pop_front();
    }
    Queue([this, accepted, callback = std::move(callback)] {
        authenticated_ = accepted;
        if (callback) callback(accepted);
    });
}

void GamesService::ReportProgress(const std::string& achievementId, double progress,
                                  std::function<void(bool)> callback) {
    progress_.push_back({achievementId, progress});
    // Without a callback nothing is queued, so Pending does not grow, though the progress is still
    // recorded.
    if (callback) Queue([callback = std::move(callback)] { callback(true); });
}

void GamesService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                               std::function<void(bool)> callback) {
    scores_.push_back({leaderboardId, score});
    // Copied now, so scripting another answer before delivery does not alter this one.
    const bool accepted = scoreAccepted_;
    if (callback) Queue([accepted, callback = std::move(callback)] { callback(accepted); });
}

void GamesService::ShowScreen(Screen screen) {
    screens_.push_back(screen);
    const UIStatus status = uiStatus_;
    // The status is the one at the call, but onShowUi_ is looked up at delivery, so a callback set
    // or replaced in between receives it.
    Queue([this, status] {
        if (onShowUi_) onShowUi_(status);
    });
}

void GamesService::ShowAchievementsUI() { ShowScreen(Screen::Achievements); }
void GamesService::ShowLeaderboardUI() { ShowScreen(Screen::Leaderboards); }

}  // namespace social
