#pragma once
// The games service stand-in (Google Play Games services and the platform's
// social interface it serves once activated): the client's configuration and
// activation, silent and interactive sign-in of the local user, sign-out,
// achievement progress, leaderboard scores and the two system screens.
//
// GamesService is one process-wide service, scripted by tests; with nothing
// scripted it is the desktop editor's simulated service: sign-ins succeed as
// the local user EditorPlayerId, scores are accepted, screens close with
// UserClosedUI.
//
// Rules:
// - Nothing is answered inside the call that asks: sign-in results, score
//   answers and screen statuses queue and are delivered at the next frame's
//   BeforeRoutines hook (or by Deliver()), in the order asked.
// - Each sign-in consumes the next scripted answer (ScriptSignIn); a refused
//   one leaves the user signed out.
// - Progress, scores and screens are recorded whether or not the user is
//   signed in: refusing them while signed out is the caller's rule.
// - PlayerSignsOut() is the player signing out through the service's own UI:
//   the user is signed out and the client's sign-out callback runs (at once,
//   as the service reports it).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/social/NextFrameAnswers.h"

namespace social {

enum class UIStatus : int {
    Valid = 1,
    InternalError = -2,
    NotAuthorized = -3,
    VersionUpdateRequired = -4,
    Timeout = -5,
    UserClosedUI = -6,
    UiBusy = -12,
    LeftRoom = -18,
};

// The member name ("Valid", "NotAuthorized", ...), or the number.
std::string ToString(UIStatus status);

struct ClientConfiguration {
    // OAuth scopes asked for besides the games scope.
    std::vector<std::string> scopes;
};

struct ReportedProgress {
    std::string achievementId;
    double progress = 0;
};

struct ReportedScore {
    std::string leaderboardId;
    std::int64_t score = 0;
};

enum class Screen { Achievements, Leaderboards };

class GamesService {
public:
    static constexpr const char* EditorPlayerId = "g-editor-player";

    static GamesService& Instance();
    static void ResetForTests();

    GamesService();
    ~GamesService();
    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;

    // --- the client ---
    void Initialize(ClientConfiguration configuration);
    void SetDebugLog(bool on) { debugLog_ = on; }
    // Makes it the platform's social interface.
    void Activate() { activated_ = true; }
    void SetSignOutCallback(std::function<void()> callback) { onSignOut_ = std::move(callback); }
    void SetShowUiCallback(std::function<void(UIStatus)> callback) { onShowUi_ = std::move(callback); }
    void SignOut();

    // --- the local user ---
    void Authenticate(std::function<void(bool)> callback);
    bool IsAuthenticated() const { return authenticated_; }
    // The signed-in user's id; empty while signed out.
    std::string LocalUserId() const { return authenticated_ ? userId_ : std::string(); }

    // --- the social interface ---
    // The callback may be empty.
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback);
    void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();

    // --- scripting ---
    void ScriptSignIn(bool accepted) { signIns_.push_back(accepted); }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    // The status the next screens close with.
    void ScriptUiStatus(UIStatus status) { uiStatus_ = status; }
    void ScriptScoreAccepted(bool accepted) { scoreAccepted_ = accepted; }
    // A user signed in already (the service's own silent session).
    void SetSignedIn(bool signedIn) { authenticated_ = signedIn; }
    void PlayerSignsOut();

    // --- what was asked ---
    bool Initialized() const { return initialized_; }
    bool Activated() const { return activated_; }
    bool DebugLog() const { return debugLog_; }
    const ClientConfiguration& Configuration() const { return configuration_; }
    int SignInAttempts() const { return signInAttempts_; }
    int SignOuts() const { return signOuts_; }
    const std::vector<ReportedProgress>& Progress() const { return progress_; }
    const std::vector<ReportedScore>& Scores() const { return scores_; }
    const std::vector<Screen>& ScreensShown() const { return screens_; }
    std::size_t Pending() const { return answers_.Pending(); }

    int Deliver();

private:
    void Queue(std::function<void()> answer) { answers_.Queue(std::move(answer)); }
    void ShowScreen(Screen screen);

    ClientConfiguration configuration_;
    bool initialized_ = false;
    bool activated_ = false;
    bool debugLog_ = false;
    bool authenticated_ = false;
    std::string userId_ = EditorPlayerId;
    std::deque<bool> signIns_;
    UIStatus uiStatus_ = UIStatus::UserClosedUI;
    bool scoreAccepted_ = true;
    std::function<void()> onSignOut_;
    std::function<void(UIStatus)> onShowUi_;
    int signInAttempts_ = 0;
    int signOuts_ = 0;
    std::vector<ReportedProgress> progress_;
    std::vector<ReportedScore> scores_;
    std::vector<Screen> screens_;
    // Last: queued answers refer to the members above.
    NextFrameAnswers answers_;
};

}  // namespace social
