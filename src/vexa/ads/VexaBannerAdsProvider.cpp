/*
 * Adapts the SDK's event-driven banners to promises and signals. Show and Hide pass the request to
 * the service and return a promise that the matching hub event resolves later; the same events
 * update the showing flag and raise the game's signals. Both the hub subscription and the service
 * lookup are retried on later calls, so the provider can be built before the SDK is up. Until then
 * the queries return fixed fallbacks.
 */
#include "vexa/ads/VexaBannerAdsProvider.h"

#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Publishing {

using Plugins::Vexa::VexaEventSystem;
using Plugins::Vexa::VexaMgr;

// The hub's handlers capture this raw pointer, so they must be removed before the provider goes. A
// hub that no longer exists needs no removal.
VexaBannerAdsProvider::~VexaBannerAdsProvider() {
    if (!listening_) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onBannerShownEvent.Remove(shownId_);
        hub->onBannerHiddenEvent.Remove(hiddenId_);
        hub->onBannerWillDisplayEvent.Remove(willDisplayId_);
        hub->onBannerCloseEvent.Remove(closedId_);
    }
}

void VexaBannerAdsProvider::Inject(ioc::Injector& in) {
    in.Into(bannerAdsShownSignal);
    in.Into(bannerAdsHiddenSignal);
    in.Into(bannerAdsWillDisplaySignal);
    in.Into(bannerAdsClosedSignal);
}

void VexaBannerAdsProvider::PostConstruct() { Listen(); }

// Can be called repeatedly: it subscribes once, and while no hub exists it leaves listening_
// false, so the next Show or Hide tries again.
void VexaBannerAdsProvider::Listen() {
    if (listening_) return;
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub == nullptr) return;
    listening_ = true;
    shownId_ = hub->onBannerShownEvent.Add([this] {
        // A fresh promise is put in place before the old one resolves, so a continuation that
        // calls Show again gets a pending promise, not the settled one. The flag changes before
        // the signal, so signal listeners see the new state.
        std::exchange(showBannersPromise_, promise::Promise<void>()).Resolve();
        isShowingBanners_ = true;
        if (bannerAdsShownSignal) bannerAdsShownSignal->Dispatch();
    });
    hiddenId_ = hub->onBannerHiddenEvent.Add([this] {
        std::exchange(hideBannersPromise_, promise::Promise<void>()).Resolve();
        isShowingBanners_ = false;
        if (bannerAdsHiddenSignal) bannerAdsHiddenSignal->Dispatch();
    });
    willDisplayId_ = hub->onBannerWillDisplayEvent.Add([this] {
        if (bannerAdsWillDisplaySignal) bannerAdsWillDisplaySignal->Dispatch();
    });
    closedId_ = hub->onBannerCloseEvent.Add([this] {
        if (bannerAdsClosedSignal) bannerAdsClosedSignal->Dispatch();
    });
}

// Finds the service on first use and caches it. It stays null, and is looked up again on the next
// call, while the manager is absent or not set up, or when the object found is not an
// IVexaBanners; callers must test for null.
Plugins::Vexa::IVexaBanners* VexaBannerAdsProvider::Service() const {
    if (!service_) {
        VexaMgr* mgr = VexaMgr::Existing();
        if (mgr != nullptr && mgr->IsSetUp()) {
            service_ = std::dynamic_pointer_cast<Plugins::Vexa::IVexaBanners>(mgr->GetService(
                Plugins::Vexa::IVexaBanners::ClassName, "Please import VexaBanners.enginepackage before Banners setup !",
                false));
        }
    }
    return service_.get();
}

// Calls made before the next shown event share one promise. Without a service nothing is requested
// and the promise stays pending until such an event arrives.
promise::Promise<void> VexaBannerAdsProvider::Show() {
    engine::Debug::Log("VexaBannerAdsProvider: showing banner ads");
    Listen();
    // Taken first: a service that reports at once replaces it inside the call.
    promise::Promise<void> requested = showBannersPromise_;
    if (auto* service = Service()) service->Show();
    return requested;
}

promise::Promise<void> VexaBannerAdsProvider::Hide() {
    engine::Debug::Log("VexaBannerAdsProvider: hiding banner ads");
    Listen();
    // Taken first: a service that reports at once replaces it inside the call.
    promise::Promise<void> requested = hideBannersPromise_;
    if (auto* service = Service()) service->Hide();
    return requested;
}

bool VexaBannerAdsProvider::IsAlignedToTop() const {
    auto* service = Service();
    return service != nullptr && service->IsAlignedToTop();
}

float VexaBannerAdsProvider::GetAdHeight() const {
    auto* service = Service();
    // This fallback is a small non-zero height, unlike the 0 that GetAdHeightInPercentage returns
    // without a service.
    return service != nullptr ? service->GetAdHeight() : 0.01f;
}

float VexaBannerAdsProvider::GetAdHeightInPercentage() const {
    auto* service = Service();
    // No banner service, no banner: nothing moves for it.
    if (service == nullptr) return 0.0f;
    const float height = service->GetAdHeight();
    const float dpi = engine::Screen::dpi();
    // Points are defined at 160 dpi, so this is pixels per point. At 320 dpi the scale is 2: a
    // banner of 50 points covers 100 pixels, and on a screen 2000 pixels high the result is 0.05,
    // a fraction and not a number out of 100.
    const float scale = dpi / 160.0f;
    const float screenHeight = static_cast<float>(engine::Screen::height());
    const float result = height * scale / screenHeight;
    engine::Debug::Log(" ScreenDPI: " + std::to_string(dpi) + " BannerScale: " + std::to_string(scale) +
                       " Banner Height: " + std::to_string(height) + " Screen Height: " + std::to_string(screenHeight) +
                       " Banner Percent:  " + std::to_string(result));
    return result;
}

bool VexaBannerAdsProvider::IsActive() const {
    auto* service = Service();
    return service != nullptr && service->IsActive();
}

}  // namespace Zintar::Publishing
