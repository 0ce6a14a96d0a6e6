/*
 * Forwards the game's calls to the SDK's social service and relays two hub events to the game's
 * listeners. SetUp stores the service and subscribes; the hub then calls RaiseAuthenticate or
 * RaiseSignOut, which walk the maps filled by the Add methods. The destructor removes the hub
 * handlers because they capture this.
 */
#include "social/games/SocialService.h"

#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar {

using Plugins::Vexa::VexaEventSystem;
using Plugins::Vexa::VexaMgr;

SocialService::~SocialService() {
    if (!setUp_) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onSocialAuthenticate.Remove(hubAuthenticate_);
        hub->onSocialSignOut.Remove(hubSignOut_);
    }
}

void SocialService::SetUp() { SetUp(VexaMgr::Instance().GetSocial()); }

void SocialService::SetUp(std::shared_ptr<Plugins::Vexa::IVexaSocial> social) {
    // A second call changes nothing, even with another service. Without this the hub handlers
    // would be added twice and each event would reach the listeners twice.
    if (setUp_) return;
    setUp_ = true;
    social_ = std::move(social);
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hubAuthenticate_ = hub->onSocialAuthenticate.Add([this](bool success) { RaiseAuthenticate(success); });
        hubSignOut_ = hub->onSocialSignOut.Add([this] { RaiseSignOut(); });
    }
}

void SocialService::RaiseAuthenticate(bool success) {
    // A copy: a listener may remove itself (or others) while it runs.
    const auto listeners = onAuthenticate_;
    // Runs in id order, which is the order of adding. The live map is checked before each call: if
    // listener 1 removes listener 2, the copy still holds 2 but it is not called. A listener added
    // meanwhile waits for the next event.
    for (const auto& [id, listener] : listeners)
        if (onAuthenticate_.contains(id)) listener(success);
}

void SocialService::RaiseSignOut() {
    const auto listeners = onSignOut_;
    for (const auto& [id, listener] : listeners)
        if (onSignOut_.contains(id)) listener();
}

ISocialService::ListenerId SocialService::AddOnAuthenticate(std::function<void(bool)> listener) {
    // The increment comes first, so the first id is 1 and 0 stays free to mean no listener, as
    // SocialServiceEvents uses it. Both maps share the counter.
    onAuthenticate_[++next_] = std::move(listener);
    return next_;
}

ISocialService::ListenerId SocialService::AddOnSignOut(std::function<void()> listener) {
    onSignOut_[++next_] = std::move(listener);
    return next_;
}

void SocialService::SignOut() {
    if (social_) social_->SignOut();
}
void SocialService::Init() {
    if (social_) social_->Init();
}
void SocialService::Authenticate() {
    if (social_) social_->Authenticate();
}
void SocialService::ReportProgress(const std::string& achievementId, double progress) {
    if (social_) social_->ReportProgress(achievementId, progress);
}
void SocialService::ResetAllAchievements() {
    if (social_) social_->ResetAllAchievements();
}
void SocialService::SetPlayerScore(const std::string& leaderboardId, std::int64_t score) {
    if (social_) social_->SetPlayerScore(leaderboardId, score);
}
void SocialService::ShowLeaderboard() {
    if (social_) social_->ShowLeaderboard();
}
void SocialService::ShowAchievements() {
    if (social_) social_->ShowAchievements();
}

bool SocialService::IsAuthenticated() const {
    // Covers a set-up that ran before the manager had a service. The field is mutable so that this
    // const query can keep the result, and the forwarding calls then use it too.
    if (!social_) social_ = VexaMgr::Instance().GetSocial();
    return social_ && social_->IsAuthenticated();
}

// Does not ask the manager again, so a caller that wants the id should call IsAuthenticated first.
std::string SocialService::SocialId() const { return social_ ? social_->SocialId() : std::string(); }

}  // namespace Zintar
