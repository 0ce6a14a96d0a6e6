/*
 * Turns the SDK's rewarded-ad callbacks into game signals and into the outcome of ShowAd. One
 * member promise stands for the current round: ShowAd hands out copies of it, and Settle swaps in
 * a new one before resolving the old. A round ends through the hub's close event, or at once when
 * the service is missing or starts no video. Listen and Service are retried on use because the hub
 * and the SDK may come up later than this object.
 */
#include "vexa/ads/VexaRewardedAdsProvider.h"

#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Publishing {

using Plugins::Vexa::VexaEventSystem;
using Plugins::Vexa::VexaMgr;

// The hub's callbacks point at this object and must be removed before it goes away; the ids are
// only valid if Listen got as far as registering.
VexaRewardedAdsProvider::~VexaRewardedAdsProvider() {
    if (!listening_) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onRewardedAdIsReadyEvent.Remove(readyId_);
        hub->onRewardedAdIsNotReadyEvent.Remove(notReadyId_);
        hub->onRewardedAdWillShowEvent.Remove(willShowId_);
        hub->onRewardedAdDidClosedWithResultEvent.Remove(closedId_);
    }
}

void VexaRewardedAdsProvider::Inject(ioc::Injector& in) {
    in.Into(rewardedAdReadySignal);
    in.Into(rewardedAdWillShowSignal);
    in.Into(rewardedAdClosedSignal);
}

void VexaRewardedAdsProvider::PostConstruct() {
    Listen();
    Service();
}

void VexaRewardedAdsProvider::Listen() {
    if (listening_) return;
    VexaEventSystem* hub = VexaEventSystem::Instance();
    // Leaving the flag unset lets IsAdReady or ShowAd register later, when the hub exists.
    if (hub == nullptr) return;
    listening_ = true;
    readyId_ = hub->onRewardedAdIsReadyEvent.Add([this] {
        if (rewardedAdReadySignal) rewardedAdReadySignal->Dispatch(true);
    });
    notReadyId_ = hub->onRewardedAdIsNotReadyEvent.Add([this] {
        if (rewardedAdReadySignal) rewardedAdReadySignal->Dispatch(false);
    });
    willShowId_ = hub->onRewardedAdWillShowEvent.Add([this] {
        if (rewardedAdWillShowSignal) rewardedAdWillShowSignal->Dispatch();
    });
    closedId_ = hub->onRewardedAdDidClosedWithResultEvent.Add([this](bool earned) { OnClosed(earned); });
}

Plugins::Vexa::IVexaRewardedAds* VexaRewardedAdsProvider::Service() {
    // Before the SDK is set up there is no service yet; ask again on the next use.
    if (!service_) {
        VexaMgr* mgr = VexaMgr::Existing();
        if (mgr != nullptr && mgr->IsSetUp()) {
            service_ = std::dynamic_pointer_cast<Plugins::Vexa::IVexaRewardedAds>(mgr->GetService(
                Plugins::Vexa::IVexaRewardedAds::ClassName, "Please import VexaRewardedAds.enginepackage !"));
        }
    }
    return service_.get();
}

void VexaRewardedAdsProvider::OnClosed(bool earned) {
    engine::Debug::Log(std::string("VexaRewardedAdsProvider.onRewardedAdDidClosedWithResultEvent - Ad watched:") +
                       (earned ? "True" : "False"));
    // The signal is sent before the promises resolve, so its listeners run ahead of the callers of
    // ShowAd.
    if (rewardedAdClosedSignal) rewardedAdClosedSignal->Dispatch(earned);
    Settle(earned);
}

void VexaRewardedAdsProvider::Settle(bool earned) {
    // The next request gets a fresh promise before the waiting ones hear the outcome.
    promise::Promise<bool> settled = std::exchange(adClosedPromise_, promise::Promise<bool>());
    settled.Resolve(earned);
}

bool VexaRewardedAdsProvider::IsAdReady() {
    Listen();
    auto* service = Service();
    return service != nullptr && service->IsAdReady();
}

bool VexaRewardedAdsProvider::IsAdPlaying() {
    auto* service = Service();
    const bool playing = service != nullptr && service->IsAdPlaying();
    engine::Debug::Log(std::string("VexaRewardedAdsProvider.IsAdPlaying:") + (playing ? "True" : "False"));
    return playing;
}

promise::Promise<bool> VexaRewardedAdsProvider::ShowAd() {
    engine::Debug::Log("VexaRewardedAdsProvider.ShowAd");
    Listen();
    // The refusal is a separate promise; rejecting the shared one would also end the requests
    // waiting on the playing video.
    if (IsAdPlaying()) {
        promise::Promise<bool> refused;
        refused.Reject(PlayingError);
        return refused;
    }
    auto* service = Service();
    // Must be taken before the service is called: Settle replaces the member, and a copy made
    // afterwards would belong to the next round and miss this outcome.
    promise::Promise<bool> request = adClosedPromise_;
    if (service == nullptr || !service->ShowAd()) {
        // No video started: nothing will close, so the waiting requests end now.
        Settle(false);
    }
    return request;
}

}  // namespace Zintar::Publishing
