/*
 * Drives sign-in, scores, achievements and their screens through the shared GamesService. The
 * constructor configures that service, and Init then registers the callbacks and tries a first
 * sign-in. Authenticate starts a routine on the event hub that probes the network before it asks
 * for the sign-in, and the answer comes back in OnAuthenticate, which updates the stored cancel
 * mark, tells the hub and opens a screen that was waiting. The show methods set the waiting flags
 * that OnAuthenticate consumes.
 */
#include "vexa/social/VexaSocialService.h"

#include <exception>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TextFormat.h"
#include "platform/native/JavaBridge.h"
#include "platform/net/HttpRequest.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

namespace {

using engine::Debug;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

social::GamesService& Games() { return social::GamesService::Instance(); }

// A function-local static, created on first use, so the override can be set before a service
// object exists and is shared by all of them.
std::string& ReachabilityOverride() {
    static std::string url;
    return url;
}

// The override wins when it isn't empty. Otherwise the URL comes from the configuration, and a
// missing manager or configuration gives an empty string, which ProbeThenSignIn takes as no URL.
std::string ProbeUrl() {
    if (!ReachabilityOverride().empty()) return ReachabilityOverride();
    const VexaMgr* manager = VexaMgr::Existing();
    const VexaLocalConfig* config = manager ? manager->LocalConfig() : nullptr;
    return config ? config->GetString({"social", "reachabilityUrl"}, "") : std::string();
}

}  // namespace

VexaSocialService::VexaSocialService(IVexaServiceManager&) {
    social::ClientConfiguration configuration;
    // There is no cross-device persistency service in this system, so no Drive scopes.
    if (VexaMgr* manager = VexaMgr::Existing();
        manager && manager->GetService("VexaCrossDevicePersistencyService", "", false)) {
        // Scopes must be in the configuration before Initialize receives it below.
        configuration.scopes = {DriveAppDataScope, DriveFileScope};
    }
    Games().Initialize(configuration);
    Games().SetDebugLog(true);
    Games().Activate();
}

void VexaSocialService::SetReachabilityUrl(std::string url) { ReachabilityOverride() = std::move(url); }

void VexaSocialService::Init() {
    Debug::Log("SocialService::Init");
    // These callbacks capture nothing and call static methods, so they need no check that the
    // service still lives.
    Games().SetSignOutCallback([] { OnGoogleSignOut(); });
    Games().Activate();
    Games().SetShowUiCallback([](social::UIStatus status) { ShowUIDelegateHandle(status); });
    Authenticate(false);
}

// The key's presence alone counts, not its value: a stored 0 would block the automatic sign-in
// just as 1 does.
bool VexaSocialService::GoogleLoginWasCancelled() { return engine::PlayerPrefs::HasKey(GooglePlayAuthWasCancelled); }

// False marks an automatic attempt, which a stored cancel mark stops; true marks one the player
// asked for, which goes on despite the mark. Returning early here or for want of a hub means
// OnAuthenticate isn't called.
void VexaSocialService::Authenticate(bool isAfterLoadingSequence) {
    Debug::Log(std::string("SocialService::Authenticate: ") + TrueFalse(isAfterLoadingSequence));
    if (GoogleLoginWasCancelled() && !isAfterLoadingSequence) {
        Debug::Log(
            "SocialService - Will not attempt to authenticate since the user previously cancelled the request to "
            "authenticate");
        return;
    }
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (!hub) return;
    hub->StartCoroutine(ProbeThenSignIn(this, alive_, ProbeUrl()));
}

// Static, with its own copy of the URL and a weak reference to alive_, because the service may be
// destroyed while the probe is pending. self may be used only after alive has been checked.
engine::Routine VexaSocialService::ProbeThenSignIn(VexaSocialService* self, std::weak_ptr<bool> alive, std::string url) {
    if (url.empty()) {
        Debug::LogWarning("SocialService - no reachability URL is configured (\"social\" \"reachabilityUrl\")");
        co_return;
    }
    const std::string bundleId = VexaUtils::BundleIdentifier().value_or("");
    auto probe = net::HttpRequest::Get(url + "?bundleId=" + bundleId);
    probe->SetTimeout(30);
    probe->Send();
    co_yield probe;
    // Both tests are needed, since a server can answer without a transport error and still refuse:
    // status 404 ends the attempt, while 200 or 302 lets it go on.
    if (probe->error() != net::HttpError::None || probe->statusCode() >= 400) {
        Debug::Log(std::string("SocialService - the reachability probe failed: ") + net::ToString(probe->error()) +
                   " status " + std::to_string(probe->statusCode()));
        co_return;
    }
    if (alive.expired()) co_return;
    // The sign-in answers later still, so the callback checks alive again before it touches self.
    Games().Authenticate([self, alive](bool success) {
        if (!alive.expired()) self->OnAuthenticate(success);
    });
}

// Settles the stored mark first, then tells the hub, then opens a waiting screen. A failure also
// lands here and is treated as a cancellation, so later automatic attempts stop.
void VexaSocialService::OnAuthenticate(bool success) {
    if (success) {
        engine::PlayerPrefs::DeleteKey(GooglePlayAuthWasCancelled);
    } else {
        Debug::Log("Google play games authentication cancelled");
        PreventGoogleAutoSignIn();
    }
    Debug::Log(std::string("SocialService::OnAuthenticate: ") + TrueFalse(success));
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->NotifyOnSocialAuthenticate(success);
    // The flag is cleared on failure too, so a later automatic sign-in doesn't open a screen from
    // an old request. If both flags are set, both screens are requested, achievements first.
    if (shouldShowAchivements_) {
        if (success) Games().ShowAchievementsUI();
        shouldShowAchivements_ = false;
    }
    if (shouldShowLeaderboards_) {
        if (success) Games().ShowLeaderboardUI();
        shouldShowLeaderboards_ = false;
    }
}

// Static because the sign-out and screen callbacks reach it without a service object. Calling it
// repeatedly just stores the same value again.
void VexaSocialService::PreventGoogleAutoSignIn() {
    if (engine::BuildInfo::isDebugBuild()) Debug::Log("disabling auto sign in to google play games");
    engine::PlayerPrefs::SetInt(GooglePlayAuthWasCancelled, 1);
    engine::PlayerPrefs::Save();
}

void VexaSocialService::ShowUIDelegateHandle(social::UIStatus status) {
    Debug::Log("ShowUIDelegateHandle - " + social::ToString(status));
    if (status == social::UIStatus::NotAuthorized) PreventGoogleAutoSignIn();
}

void VexaSocialService::OnGoogleSignOut() {
    Debug::Log("Social Service - OnGoogleSignOut");
    PreventGoogleAutoSignIn();
}

// True means the progress was handed to the platform, not that it was accepted: no callback is
// passed, so the outcome isn't observed.
bool VexaSocialService::ReportProgress(const std::string& achievementId, double progress) {
    const bool signedIn = IsAuthenticated();
    Debug::Log("SocialService::ReportProgress id:" + achievementId + " progress:" + engine::TextFormat::ToText(progress) +
               " IsAuthenticated:" + TrueFalse(signedIn));
    if (!signedIn) return false;
    // The platform takes the percentage in single precision.
    Games().ReportProgress(achievementId, static_cast<float>(progress), nullptr);
    return true;
}

void VexaSocialService::ResetAllAchievements() { Debug::Log("SocialService.ResetAllAchievements request"); }

void VexaSocialService::SetPlayerScore(const std::string& leaderboardId, std::int64_t score) {
    Debug::Log("SocialService: SetPlayerScore:" + std::to_string(score) + ",Leaderboard id:" + leaderboardId + " ");
    if (!IsAuthenticated()) return;
    // The result is only logged; a failed report is not sent again from here.
    Games().ReportScore(score, leaderboardId, [](bool success) {
        Debug::Log(std::string("SocialService::OnReportScore success:") + TrueFalse(success));
    });
}

void VexaSocialService::ShowLeaderboard() {
    if (IsAuthenticated()) {
        Games().ShowLeaderboardUI();
        return;
    }
    Debug::Log("ZRUSocial::ShowLeaderboard not Authenticated");
    ShowUnAuthenticatedError();
    // Set before Authenticate so that the flag is already in place whenever the sign-in result
    // arrives.
    shouldShowLeaderboards_ = true;
    Authenticate(true);
}

void VexaSocialService::ShowAchievements() {
    if (IsAuthenticated()) {
        Games().ShowAchievementsUI();
        return;
    }
    Debug::Log("ZRUSocial::Not Authenticated");
    ShowUnAuthenticatedError();
    shouldShowAchivements_ = true;
    Authenticate(true);
}

bool VexaSocialService::IsAuthenticated() { return Games().IsAuthenticated(); }

std::string VexaSocialService::SocialId() { return Games().LocalUserId(); }

// Stores the mark itself rather than relying on the sign-out callback, which is registered only in
// Init.
void VexaSocialService::SignOut() {
    Debug::Log("SocialService::SignOut");
    Games().SignOut();
    PreventGoogleAutoSignIn();
}

// Shows a message only and changes no sign-in state. Each failure on the Java side ends in a log
// line, so the calling show method goes on to set its flag and start the sign-in.
void VexaSocialService::ShowUnAuthenticatedError() {
    const auto platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::IPhonePlayer) return;
    if (platform != engine::RuntimePlatform::Android) {
        Debug::LogWarning(NotConnectedMessage);
        return;
    }
    std::shared_ptr<native::JavaObject> dialog;
    // A throwing constructor leaves dialog null, so an exception and a null result share the check
    // below.
    try {
        dialog = native::JavaObject::New(DialogClass);
    } catch (const std::exception&) {
    }
    if (!dialog) {
        Debug::Log("Social::ShowUnAuthenticatedError:could not initiate dialogObject.");
        return;
    }
    // Title and message are set before "show", and the activity is needed only for its fragment
    // manager. The catch covers every Java call in this sequence.
    try {
        dialog->Call("setTitle", {std::string()});
        dialog->Call("setMessage", {std::string(NotConnectedMessage)});
        auto activity = VexaUtils::CurrentActivity();
        if (!activity) {
            Debug::Log("Social::ShowUnAuthenticatedError:could not initiate activity.");
            return;
        }
        auto fragmentManager = activity->Call("getFragmentManager").AsObject();
        if (!fragmentManager) {
            Debug::Log("Social::ShowUnAuthenticatedError:could not initiate fragmentManager.");
            return;
        }
        dialog->Call("show", {fragmentManager, std::string(DialogTag)});
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Social::ShowUnAuthenticatedError: ") + e.what());
    }
}

}  // namespace Zintar::Plugins::Vexa
