#pragma once
// The SDK's social service: signs the player in to the platform games
// service, reports achievement progress and leaderboard scores, opens the
// two system screens and passes every sign-in result to the event hub
// (NotifyOnSocialAuthenticate). The SDK manager creates it during set-up
// ("VexaSocialService", VexaMgr::GetSocial); the game reaches it only
// through its platform games service (social/games).
//
// Rules:
// - A refused or abandoned sign-in, a sign-out (ours or the player's through
//   the service) and a screen closing NotAuthorized store the preference
//   "gPlayAuthCancelled" = 1 (saved at once). While it exists the service
//   never signs in by itself (Init, Authenticate(false)); a sign-in the
//   player asks for (Authenticate(), a screen asked for while signed out)
//   still runs, and its success deletes the preference.
// - Every sign-in is preceded by the reachability probe: the configured URL
//   (SDK configuration "social" "reachabilityUrl") with "?bundleId=" and the
//   app's bundle id, on the hub's routines (SetReachabilityUrl replaces the
//   configured URL). A probe that fails (no URL, a
//   transport error or an error status) ends the attempt silently: no
//   sign-in, no hub event, no preference change.
// - A screen asked for while signed out shows the not-connected dialog,
//   starts a player's sign-in and opens after it only when it succeeds; the
//   flag holds for one sign-in result.
// - Signed out, ReportProgress reports nothing and answers false, and
//   SetPlayerScore sends nothing (both still log).
// - The not-connected dialog is the Java EngineDialogFragment on Android;
//   the editor writes its message as a warning; the iPhone shows none.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/social/GamesService.h"
#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class VexaSocialService final : public IVexaSocial {
public:
    static constexpr const char* GooglePlayAuthWasCancelled = "gPlayAuthCancelled";
    static constexpr const char* DialogClass = "com.zintar.enginedialogandroid.EngineDialogFragment";
    static constexpr const char* DialogTag = "vexaEngineDialog";
    static constexpr const char* NotConnectedMessage = "Not connected to Google Play";
    // The OAuth scopes added when the SDK offers cross-device persistency.
    static constexpr const char* DriveAppDataScope = "https://www.googleapis.com/auth/drive.appdata";
    static constexpr const char* DriveFileScope = "https://www.googleapis.com/auth/drive.file";

    explicit VexaSocialService(IVexaServiceManager& manager);

    // --- IVexaSocial ---
    void Init() override;
    void Authenticate() override { Authenticate(true); }
    bool ReportProgress(const std::string& achievementId, double progress) override;
    void ResetAllAchievements() override;
    void SetPlayerScore(const std::string& leaderboardId, std::int64_t score) override;
    void ShowLeaderboard() override;
    void ShowAchievements() override;
    bool IsAuthenticated() override;
    std::string SocialId() override;
    void SignOut() override;
    void vexaStartedEvent() override {}

    void Authenticate(bool isAfterLoadingSequence);
    static bool GoogleLoginWasCancelled();
    static void PreventGoogleAutoSignIn();
    void OnAuthenticate(bool success);
    static void ShowUIDelegateHandle(social::UIStatus status);
    static void OnGoogleSignOut();
    static void ShowUnAuthenticatedError();
    // A probe URL that takes the place of the configured one: the runner gives
    // its local game server's "ping", which answers on this machine. Empty: the
    // configuration's.
    static void SetReachabilityUrl(std::string url);

    bool ShouldShowAchievements() const { return shouldShowAchivements_; }
    bool ShouldShowLeaderboards() const { return shouldShowLeaderboards_; }

private:
    static engine::Routine ProbeThenSignIn(VexaSocialService* self, std::weak_ptr<bool> alive, std::string url);

    // Held while the service lives: a probe or sign-in answer after its end is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool shouldShowAchivements_ = false;
    bool shouldShowLeaderboards_ = false;
};

}  // namespace Zintar::Plugins::Vexa
