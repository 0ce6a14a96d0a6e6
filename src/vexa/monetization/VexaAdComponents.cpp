/*
 * Connects scene objects to the SDK's ads in two directions. Requests such as Show go through
 * Service, which looks the ad service up afresh on each call, so a component works as soon as the
 * SDK manager is set up and does nothing before. Reports come back through the event hub: OnStart
 * subscribes, each handler raises the component's matching engine event, and OnDestroyed removes
 * the same subscriptions. The listening_ flag ties those two together and says whether the stored
 * subscription ids mean anything.
 */
#include "vexa/monetization/VexaAdComponents.h"

#include "platform/engine/SceneObject.h"
#include "vexa/ads/IVexaBanners.h"
#include "vexa/ads/IVexaLocations.h"
#include "vexa/ads/IVexaRewardedAds.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

namespace {

// Gives null when there is no manager, when it is not set up yet, or when the service it returns
// does not implement I, since the dynamic cast then fails. Callers test the pointer and treat null
// as "no ads".
template <class I>
std::shared_ptr<I> Service(const char* className) {
    VexaMgr* mgr = VexaMgr::Existing();
    if (mgr == nullptr || !mgr->IsSetUp()) return nullptr;
    return std::dynamic_pointer_cast<I>(mgr->GetService(className, "", false));
}

}  // namespace

// --- Location ---

std::string VexaLocationComponent::Name() const { return InterstitialLocationToString(locationName).value_or(""); }

bool VexaLocationComponent::IsReady() const {
    auto locations = Service<IVexaLocations>(IVexaLocations::ClassName);
    return locations && locations->IsLocationReady(Name());
}

// Asks for the show without testing IsReady first, unlike the rewarded component; what happens to
// a location that is not loaded is left to the service.
void VexaLocationComponent::Show() {
    if (auto locations = Service<IVexaLocations>(IVexaLocations::ClassName)) locations->Show(Name());
}

// Called from both the SDK-ready report and the load reports, so the order in which the two arrive
// does not matter: if the first comes too early for a show, the second asks again.
void VexaLocationComponent::ShowIfSessionStart() {
    if (handleSessionStartAutomatically && Name() == "sessionStart") Show();
}

void VexaLocationComponent::OnStart() {
    VexaEventSystem* hub = VexaEventSystem::Instance();
    // Without a hub nothing is subscribed and listening_ stays false, so OnDestroyed has nothing
    // to undo. The flag also keeps a second start from adding every handler twice and losing the
    // first ids.
    if (hub == nullptr || listening_) return;
    listening_ = true;
    engine::Ref<VexaLocationComponent> self(this);
    // Wraps a handler for the location events: it drops the event's second argument and skips the
    // call when the component is gone. Handlers hold a Ref instead of a bare this because the hub
    // can outlive the component.
    auto with = [self](auto f) {
        return [self, f](const std::string& name, auto) {
            if (VexaLocationComponent* c = self.Get(); c != nullptr) f(*c, name);
        };
    };
    loaded_ = hub->onLocationLoadedEvent.Add(with([](VexaLocationComponent& c, const std::string& name) {
        if (c.Mine(name)) c.OnLoaded.Invoke();
        // Sits outside the Mine test, so a load reported for another location triggers it too. It
        // follows OnLoaded, so the scene's listeners hear of the load before the show is
        // requested.
        c.ShowIfSessionStart();
    }));
    failed_ = hub->onLocationFailedEvent.Add(with([](VexaLocationComponent& c, const std::string& name) {
        if (c.Mine(name)) c.OnFailed.Invoke();
    }));
    shown_ = hub->onShownEvent.Add(with([](VexaLocationComponent& c, const std::string& name) {
        if (c.Mine(name)) c.OnShown.Invoke();
    }));
    closed_ = hub->onClosedEvent.Add(with([](VexaLocationComponent& c, const std::string& name) {
        if (c.Mine(name)) c.OnClosed.Invoke();
    }));
    // A failed show ends in OnClosed, so a scene that waits for the close before going on
    // continues in this case as well.
    shownFailed_ = hub->onShownFailedEvent.Add(with([](VexaLocationComponent& c, const std::string& name) {
        if (c.Mine(name)) c.OnClosed.Invoke();
    }));
    // This event carries no location name, so it cannot go through the wrapper above and checks
    // the Ref itself.
    ready_ = hub->onVexaReady.Add([self] {
        if (VexaLocationComponent* c = self.Get()) c->ShowIfSessionStart();
    });
}

// Must mirror OnStart: a subscription added there needs its Remove here. The flag is cleared even
// when the hub has already gone, as there is then nothing left to remove from.
void VexaLocationComponent::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onLocationLoadedEvent.Remove(loaded_);
        hub->onLocationFailedEvent.Remove(failed_);
        hub->onShownEvent.Remove(shown_);
        hub->onClosedEvent.Remove(closed_);
        hub->onShownFailedEvent.Remove(shownFailed_);
        hub->onVexaReady.Remove(ready_);
    }
}

// --- Rewarded videos ---

bool VexaRewardedAdsComponent::IsReady() const {
    auto ads = Service<IVexaRewardedAds>(IVexaRewardedAds::ClassName);
    return ads && ads->IsAdReady();
}

bool VexaRewardedAdsComponent::IsPlaying() const {
    auto ads = Service<IVexaRewardedAds>(IVexaRewardedAds::ClassName);
    return ads && ads->IsAdPlaying();
}

void VexaRewardedAdsComponent::Show() {
    // Tests readiness before the service is asked to play, so a call without a ready video is
    // silently ignored and raises no event.
    if (!IsReady()) return;
    if (auto ads = Service<IVexaRewardedAds>(IVexaRewardedAds::ClassName)) ads->ShowAd();
}

// The rewarded reports name no location, so there is no filter: when a scene holds several of
// these components, each raises its events for the same video.
void VexaRewardedAdsComponent::OnStart() {
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub == nullptr || listening_) return;
    listening_ = true;
    engine::Ref<VexaRewardedAdsComponent> self(this);
    ready_ = hub->onRewardedAdIsReadyEvent.Add([self] {
        if (auto* c = self.Get()) c->OnLoaded.Invoke();
    });
    notReady_ = hub->onRewardedAdIsNotReadyEvent.Add([self] {
        if (auto* c = self.Get()) c->OnFailed.Invoke();
    });
    willShow_ = hub->onRewardedAdWillShowEvent.Add([self] {
        if (auto* c = self.Get()) c->OnShown.Invoke();
    });
    closed_ = hub->onRewardedAdDidClosedWithResultEvent.Add([self](bool earned) {
        if (auto* c = self.Get()) c->OnClosed.Invoke(earned);
    });
}

void VexaRewardedAdsComponent::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onRewardedAdIsReadyEvent.Remove(ready_);
        hub->onRewardedAdIsNotReadyEvent.Remove(notReady_);
        hub->onRewardedAdWillShowEvent.Remove(willShow_);
        hub->onRewardedAdDidClosedWithResultEvent.Remove(closed_);
    }
}

// --- Banners ---

void VexaBannersComponent::Show() {
    if (auto banners = Service<IVexaBanners>(IVexaBanners::ClassName)) banners->Show();
}

void VexaBannersComponent::Hide() {
    if (auto banners = Service<IVexaBanners>(IVexaBanners::ClassName)) banners->Hide();
}

void VexaBannersComponent::OnStart() {
    // Comes before the hub is looked up, so the object survives scene loads even when there is no
    // hub to listen to.
    if (keepAlive) engine::DontDestroyOnLoad(&sceneObject());
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub != nullptr && !listening_) {
        listening_ = true;
        engine::Ref<VexaBannersComponent> self(this);
        shown_ = hub->onBannerShownEvent.Add([self] {
            if (auto* c = self.Get()) c->OnShown.Invoke();
        });
        hidden_ = hub->onBannerHiddenEvent.Add([self] {
            if (auto* c = self.Get()) c->OnHidden.Invoke();
        });
        ready_ = hub->onVexaReady.Add([self] {
            // Reads showAutomatically when the report arrives, not when subscribing, so a change
            // made after the start still counts.
            if (auto* c = self.Get(); c != nullptr && c->showAutomatically) c->Show();
        });
    }
    // Covers an SDK that is already set up. If it is not, Service gives null, this call does
    // nothing, and the ready handler above makes the request later.
    if (showAutomatically) Show();
}

void VexaBannersComponent::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onBannerShownEvent.Remove(shown_);
        hub->onBannerHiddenEvent.Remove(hidden_);
        hub->onVexaReady.Remove(ready_);
    }
}

}  // namespace Zintar::Plugins::Vexa
