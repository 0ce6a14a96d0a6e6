/*
 * Two demo components that drive the ad services by hand. Starting one sets up the manager, then
 * subscribes its handlers to the hub and keeps the id each Add returns; destruction hands those
 * ids back to Remove. The action methods keep no service pointer: they look the service up by
 * class name on each call and do nothing, or answer false, when there is none.
 */
#include "vexa/monetization/VexaAdDemos.h"

#include "platform/engine/Debug.h"
#include "vexa/ads/IVexaLocations.h"
#include "vexa/ads/IVexaRewardedAds.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

namespace {

// Uses Existing() and checks IsSetUp() first, so a lookup yields null before setup. The dynamic
// cast also yields null when the service found does not implement I, so callers need just one null
// check.
template <class I>
std::shared_ptr<I> Service(const char* className) {
    VexaMgr* mgr = VexaMgr::Existing();
    if (mgr == nullptr || !mgr->IsSetUp()) return nullptr;
    return std::dynamic_pointer_cast<I>(mgr->GetService(className, "", false));
}

}  // namespace

void LocationMgrDemo::OnStart() {
    VexaMgr::Instance().Setup(std::nullopt, std::nullopt);
    VexaEventSystem* hub = VexaEventSystem::Instance();
    // A second start must not subscribe again: it would overwrite the stored ids, and the first
    // handlers could then not be removed.
    if (hub == nullptr || listening_) return;
    listening_ = true;
    engine::Ref<LocationMgrDemo> self(this);
    // The returned handlers keep only the report pointer, which is valid for the whole run because
    // string literals are passed in. They do not touch the component.
    auto logger = [](const char* report) {
        return [report](const std::string& name, auto) {
            engine::Debug::Log(std::string("LocationMgrDemo - ") + report + ": " + name);
        };
    };
    loaded_ = hub->onLocationLoadedEvent.Add([self](const std::string& name, std::int64_t) {
        engine::Debug::Log("LocationMgrDemo - loaded: " + name);
        // Any loaded location is logged, but only "sessionStart" is shown from here; "moreApps"
        // waits for a call of Show().
        if (LocationMgrDemo* demo = self.Get(); demo != nullptr && name == "sessionStart") {
            if (auto locations = Service<IVexaLocations>(IVexaLocations::ClassName)) locations->Show(name);
        }
    });
    failed_ = hub->onLocationFailedEvent.Add(logger("failed"));
    shown_ = hub->onShownEvent.Add(logger("shown"));
    shownFailed_ = hub->onShownFailedEvent.Add(logger("shown failed"));
    closed_ = hub->onClosedEvent.Add(logger("closed"));
}

void LocationMgrDemo::OnDestroyed() {
    // Without a completed subscription the ids are still 0, so there is nothing to remove.
    if (!listening_) return;
    listening_ = false;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onLocationLoadedEvent.Remove(loaded_);
        hub->onLocationFailedEvent.Remove(failed_);
        hub->onShownEvent.Remove(shown_);
        hub->onShownFailedEvent.Remove(shownFailed_);
        hub->onClosedEvent.Remove(closed_);
    }
}

void LocationMgrDemo::Report() {
    if (auto locations = Service<IVexaLocations>(IVexaLocations::ClassName)) locations->ReportLocation(Location);
}

bool LocationMgrDemo::IsReady() {
    auto locations = Service<IVexaLocations>(IVexaLocations::ClassName);
    // A missing service counts as not ready, and the log then reads "LocationMgrDemo - moreApps
    // ready: False".
    const bool ready = locations && locations->IsLocationReady(Location);
    engine::Debug::Log(std::string("LocationMgrDemo - ") + Location + " ready: " + (ready ? "True" : "False"));
    return ready;
}

void LocationMgrDemo::Show() {
    if (auto locations = Service<IVexaLocations>(IVexaLocations::ClassName)) locations->Show(Location);
}

void DemoRewardedAds::OnStart() {
    VexaMgr::Instance().Setup(std::nullopt, std::nullopt);
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub == nullptr || listening_) return;
    listening_ = true;
    auto logger = [](const char* report) {
        // Takes no arguments, unlike the location logger, because these three events carry none.
        return [report] { engine::Debug::Log(std::string("DemoRewardedAds - ") + report); };
    };
    ready_ = hub->onRewardedAdIsReadyEvent.Add(logger("ready"));
    notReady_ = hub->onRewardedAdIsNotReadyEvent.Add(logger("not ready"));
    willShow_ = hub->onRewardedAdWillShowEvent.Add(logger("will show"));
    closed_ = hub->onRewardedAdDidClosedWithResultEvent.Add([](bool earned) {
        engine::Debug::Log(std::string("DemoRewardedAds - closed, earned: ") + (earned ? "True" : "False"));
    });
}

void DemoRewardedAds::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onRewardedAdIsReadyEvent.Remove(ready_);
        hub->onRewardedAdIsNotReadyEvent.Remove(notReady_);
        hub->onRewardedAdWillShowEvent.Remove(willShow_);
        hub->onRewardedAdDidClosedWithResultEvent.Remove(closed_);
    }
}

void DemoRewardedAds::Show() {
    if (auto ads = Service<IVexaRewardedAds>(IVexaRewardedAds::ClassName)) ads->ShowAd();
}

bool DemoRewardedAds::IsReady() {
    auto ads = Service<IVexaRewardedAds>(IVexaRewardedAds::ClassName);
    // The null test comes first, so IsAdReady() is called only on a service that was found.
    const bool ready = ads && ads->IsAdReady();
    engine::Debug::Log(std::string("DemoRewardedAds - ready: ") + (ready ? "True" : "False"));
    return ready;
}

}  // namespace Zintar::Plugins::Vexa
