#include "vexa/monetization/VexaAdServices.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaPlatformManagers.h"
#include "vexa/monetization/VexaAdDebugViews.h"

namespace Zintar::Plugins::Vexa {

namespace {

// Pause and release go through the same call with the same caller tag; without a hub neither has
// an effect.
void PauseMusic(std::int64_t attributes, bool pause, const char* caller) {
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->PauseGameMusicEventNotification(attributes, pause, caller);
}

// Reads the manager through Existing(), and no manager means no debug mode.
bool DebugMode() {
    VexaMgr* mgr = VexaMgr::Existing();
    return mgr != nullptr && mgr->DebugMode();
}

// Null until the manager is set up or when no banner service is found, so the rewarded video code
// can run without banners.
std::shared_ptr<IVexaBanners> Banners() {
    VexaMgr* mgr = VexaMgr::Existing();
    if (mgr == nullptr || !mgr->IsSetUp()) return nullptr;
    return std::dynamic_pointer_cast<IVexaBanners>(mgr->GetService(IVexaBanners::ClassName, "", false));
}

// A Java call that answers `fallback` without the object or when it fails (logged).
template <class F, class R>
R Java(AndroidServiceObject& object, const char* what, R fallback, F call) {
    // R is deduced from the fallback, so callers spell out its type, such as std::int64_t{0}, and
    // the call's result must convert to it.
    auto java = object.Get();
    if (!java) return fallback;
    try {
        // Conversions such as AsLong() run inside the call too, so a std::exception from them also
        // ends in the fallback.
        return call(*java);
    } catch (const std::exception& e) {
        engine::Debug::LogError(object.Owner() + "::" + what + ": " + e.what());
        return fallback;
    }
}

}  // namespace

// Creates the Java delegate and hands it to the static setter. A std::exception from any step is
// logged with the class name and becomes false, so Setup can report failure instead of throwing.
bool InstallAndroidDelegate(const char* className, const char* setter) {
    try {
        auto delegate = native::JavaObject::New(className);
        native::JavaClass manager(AndroidVexaServiceMgr::ServiceManagerClass);
        manager.CallStatic(setter, {delegate});
        manager.Dispose();
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(className) + " NULL");
        return false;
    }
}

// --- Locations ---

VexaLocationManagerService::VexaLocationManagerService(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaLocationManagerService>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaLocationManagerService>(); break;
        case engine::RuntimePlatform::Android:
            // The Android variant gets the manager's platform implementation, not the facade,
            // since its Java object is fetched from there.
            impl_ = std::make_unique<AndroidVexaLocationManagerService>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaLocationManagerService.");
    }
}

// The status is read before the show, because it becomes the attributes of the pause. In the
// editor the status is 2, so the pause goes out with 2, Show answers 2 and the music stays paused.
// On Android without the Java object both answers are 0, and the pause is released at once.
std::int64_t VexaLocationManagerService::Show(const std::string& name) {
    PauseMusic(LocationStatus(name), true, VexaEventSystem::LocMgrCaller);
    const std::int64_t answer = impl_->Show(name);
    if (answer == 0) PauseMusic(0, false, VexaEventSystem::LocMgrCaller);
    return answer;
}

std::int64_t EditorVexaLocationManagerService::Show(const std::string& name) {
    VexaLocationDebugButtons::Instance()->Show(name);
    // Matches the editor's LocationStatus; being nonzero, it tells the facade that the show was
    // taken.
    return 2;
}

bool EditorVexaLocationManagerService::IsViewVisible() {
    // Asks for existing buttons only, so a query does not bring up the debug view; no buttons
    // means nothing is visible.
    VexaLocationDebugButtons* buttons = VexaLocationDebugButtons::Existing();
    return buttons != nullptr && buttons->IsVisible();
}

bool IphoneVexaLocationManagerService::Setup() { return native::ios::vexaSetupLocationsManager(); }
std::int64_t IphoneVexaLocationManagerService::Show(const std::string& name) { return native::ios::vexaLocationMgrShow(name); }
std::int64_t IphoneVexaLocationManagerService::LocationStatus(const std::string& name) {
    return native::ios::vexaLocationMgrIsLocationReady(name);
}
bool IphoneVexaLocationManagerService::IsViewVisible() { return native::ios::vexaLocationMgrIsViewVisible(); }
void IphoneVexaLocationManagerService::ReportLocation(const std::string& name) {
    native::ios::vexaLocationMgrReportLocation(name);
}
std::optional<std::string> IphoneVexaLocationManagerService::GetLocations() {
    const char* text = native::ios::vexaLocationMgrGetLocations();
    // A std::string must not be built from a null pointer, so null becomes an empty optional.
    return text ? std::optional<std::string>(text) : std::nullopt;
}
void IphoneVexaLocationManagerService::LevelOfFirstPopupStatus(bool enabled) {
    native::ios::vexaLocationMgrLevelOfFirstPopupStatus(enabled);
}

AndroidVexaLocationManagerService::AndroidVexaLocationManagerService(IVexaServiceManager* platform)
    : object_(platform, "getLocationMgr", "AndroidVexaLocationManagerService") {}

bool AndroidVexaLocationManagerService::Setup() {
    // Both installs run before the results are combined, so a failure of the first does not skip
    // the second.
    const bool locations = InstallAndroidDelegate(LocationDelegateClass, "setLocationMgrDelegate");
    const bool webView = InstallAndroidDelegate(WebViewDelegateClass, "setWebViewDelegate");
    return locations && webView;
}

std::int64_t AndroidVexaLocationManagerService::Show(const std::string& name) {
    // The fallback 0 is what the facade takes as "not shown", which releases the music pause.
    return Java(object_, "Show", std::int64_t{0},
                [&](native::JavaObject& java) { return java.Call("show", {name}).AsLong(); });
}

std::int64_t AndroidVexaLocationManagerService::LocationStatus(const std::string& name) {
    return Java(object_, "LocationStatus", std::int64_t{0},
                [&](native::JavaObject& java) { return java.Call("isLocationReady", {name}).AsLong(); });
}

bool AndroidVexaLocationManagerService::IsViewVisible() {
    return Java(object_, "IsViewVisible", false,
                [](native::JavaObject& java) { return java.Call("isViewVisible").AsBool(); });
}

void AndroidVexaLocationManagerService::ReportLocation(const std::string& name) {
    // The helper needs a value to return, so calls without a result use a dummy 0.
    Java(object_, "ReportLocation", 0, [&](native::JavaObject& java) {
        java.Call("reportLocation", {name});
        return 0;
    });
}

std::optional<std::string> AndroidVexaLocationManagerService::GetLocations() {
    // An empty optional means there was no answer, which differs from an empty string sent by
    // Java.
    return Java(object_, "GetLocations", std::optional<std::string>(),
                [](native::JavaObject& java) { return java.Call("getLocations").AsString(); });
}

void AndroidVexaLocationManagerService::LevelOfFirstPopupStatus(bool enabled) {
    Java(object_, "LevelOfFirstPopupStatus", 0, [&](native::JavaObject& java) {
        java.Call("levelOfFirstPopupStatus", {enabled});
        return 0;
    });
}

// --- Rewarded videos ---

VexaRewardedAds::VexaRewardedAds(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaRewardedAds>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaRewardedAds>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaRewardedAds>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaRewardedAds.");
    }
}

// Example in debug mode with no native video: the buttons appear, the music pauses, the variant's
// ShowAd() still runs and may answer false, yet the result is true and the pause stays. Outside
// debug mode the same false releases the pause and is returned.
bool VexaRewardedAds::ShowAd() {
    bool debugVideo = false;
    // Readiness is asked of the variant, not of this class's own IsAdReady(), which would already
    // count the debug buttons as a video.
    if (!impl_->IsAdReady() && DebugMode()) {
        VexaRewardedAdsButtons::Instance()->Show();
        debugVideo = true;
    }
    PauseMusic(2, true, VexaEventSystem::RewardedAdsCaller);
    // The debug buttons play the video the native side has not got.
    const bool started = impl_->ShowAd() || debugVideo;
    if (!started) PauseMusic(2, false, VexaEventSystem::RewardedAdsCaller);
    return started;
}

bool VexaRewardedAds::IsAdReady() {
    if (impl_->IsAdReady()) return true;
    if (!DebugMode()) return false;
    VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
    // Buttons not yet created count as ready, because ShowAd() creates them when needed.
    return buttons == nullptr || buttons->AdIsReady();
}

bool VexaRewardedAds::IsAdPlaying() {
    if (impl_->IsAdPlaying()) return true;
    if (!DebugMode()) return false;
    VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
    // Here missing buttons mean false: nothing can be playing before they exist.
    return buttons != nullptr && buttons->AdIsPlaying();
}

// The close handler captures this, so it must leave the hub before the object goes. An id of 0
// means no handler is registered.
EditorVexaRewardedAds::~EditorVexaRewardedAds() {
    if (listener_ == 0) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onRewardedAdDidClosedWithResultEvent.Remove(listener_);
}

bool EditorVexaRewardedAds::IsAdReady() {
    VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
    return buttons == nullptr || buttons->AdIsReady();
}

bool EditorVexaRewardedAds::ShowAd() {
    // Keeps at most one close handler: a second show before the first closes reuses it.
    if (listener_ == 0) {
        if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
            listener_ = hub->onRewardedAdDidClosedWithResultEvent.Add([this](bool rewarded) { OnClosed(rewarded); });
        }
    }
    // Cleared first, so a value from an earlier show cannot bring a banner back when no banner
    // service is found now.
    isBannerWasShown_ = false;
    if (auto banners = Banners()) {
        // The state must be read before Hide(), since it decides whether OnClosed shows the banner
        // again.
        isBannerWasShown_ = banners->IsActive();
        if (isBannerWasShown_) banners->Hide();
    }
    // Set before the buttons appear, so a close reported from then on is what resets it.
    isPlaying_ = true;
    VexaRewardedAdsButtons::Instance()->Show();
    return true;
}

void EditorVexaRewardedAds::OnClosed(bool rewarded) {
    // The handler serves one show: it is removed and its id reset to 0, which lets the next
    // ShowAd() subscribe again.
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onRewardedAdDidClosedWithResultEvent.Remove(listener_);
    listener_ = 0;
    engine::Debug::Log(std::string("EditorVexaRewardedAds - the video closed, rewarded: ") + (rewarded ? "True" : "False"));
    if (isBannerWasShown_) {
        isBannerWasShown_ = false;
        // The service is looked up again rather than kept from ShowAd(), as it may no longer be
        // available.
        if (auto banners = Banners()) banners->Show();
    }
    isPlaying_ = false;
}

bool IphoneVexaRewardedAds::Setup() { return native::ios::vexaSetupRewardedAds(); }
bool IphoneVexaRewardedAds::ShowAd() { return native::ios::vexaRewardedAds_ShowAd(); }
bool IphoneVexaRewardedAds::IsAdReady() { return native::ios::vexaRewardedAds_IsAdReady(); }
bool IphoneVexaRewardedAds::IsAdPlaying() { return native::ios::vexaRewardedAds_IsAdPlaying(); }

AndroidVexaRewardedAds::AndroidVexaRewardedAds(IVexaServiceManager* platform)
    : object_(platform, "getRewardedAdsService", "AndroidVexaRewardedAds") {}

bool AndroidVexaRewardedAds::Setup() {
    // Checked first so that a missing service manager gets its own log message and no delegate is
    // created.
    if (!object_.HasServiceManager()) {
        engine::Debug::LogError("AndroidVexaServiceManager::SetupRewardedAds NULL VEXA Service Manager ");
        return false;
    }
    return InstallAndroidDelegate(DelegateClass, "setRewardedAdsDelegate");
}

// The one name serves as both the Java method and the label in the error log. False can mean
// Java's own answer, no object or a failed call.
bool AndroidVexaRewardedAds::Ask(const char* method) {
    return Java(object_, method, false, [&](native::JavaObject& java) { return java.Call(method).AsBool(); });
}

bool AndroidVexaRewardedAds::ShowAd() {
    // Ask() would also answer false here, but silently; this check adds the warning.
    if (!object_.Get()) {
        engine::Debug::LogWarning("_rewardedAdsService null !!!");
        return false;
    }
    return Ask("showAd");
}

bool AndroidVexaRewardedAds::IsAdReady() { return Ask("isAdReady"); }
bool AndroidVexaRewardedAds::IsAdPlaying() { return Ask("isAdPlaying"); }

// --- Banners ---

VexaBannersService::VexaBannersService(IVexaServiceManager& manager) {
    // The variant must be in place before Setup() runs on it below; an unsupported platform throws
    // before that.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaBanners>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaBanners>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaBanners>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaBannersService.");
    }
    // The manager does not set banners up: they do it when they are made.
    impl_->Setup();
}

bool EditorVexaBanners::Show() {
    // The bar changes before the report goes out, so hub listeners find it already visible.
    VexaDebugBanner::Instance()->SetVisible(true);
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->HandleMessage("onBannerShown", "");
    return true;
}

bool EditorVexaBanners::Hide() {
    VexaDebugBanner::Instance()->SetVisible(false);
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->HandleMessage("onBannerHidden", "");
    return true;
}

// A constant, the same whether the bar is visible or hidden.
float EditorVexaBanners::GetAdHeight() { return VexaDebugBanner::HeightPoints; }

bool IphoneVexaBanners::Hide() { return native::ios::vexaBanners_Hide(); }
bool IphoneVexaBanners::Show() { return native::ios::vexaBanners_Show(); }
float IphoneVexaBanners::GetAdHeight() { return native::ios::vexaBanners_GetAdHeight(); }
bool IphoneVexaBanners::IsBlockingViewNeeded() { return native::ios::vexaBanners_IsBlockingViewNeeded(); }
bool IphoneVexaBanners::IsActive() { return native::ios::vexaBanners_IsActive(); }
bool IphoneVexaBanners::IsAlignedToTop() { return native::ios::vexaBanners_IsAlignedToTop(); }
bool IphoneVexaBanners::Setup() { return native::ios::vexaSetupBanners(); }

AndroidVexaBanners::AndroidVexaBanners(IVexaServiceManager* platform)
    : object_(platform, "getBannersService", "AndroidVexaBanners") {}

bool AndroidVexaBanners::Setup() {
    // Without a service manager there is nothing to attach a delegate to, so setup answers false
    // without trying.
    if (!object_.HasServiceManager()) return false;
    return InstallAndroidDelegate(DelegateClass, "setBannersDelegate");
}

// Hide, Show and the state queries all come through here, so for them a false may also mean that
// Java could not be reached.
bool AndroidVexaBanners::Ask(const char* method) {
    return Java(object_, method, false, [&](native::JavaObject& java) { return java.Call(method).AsBool(); });
}

float AndroidVexaBanners::GetAdHeight() {
    // Java's number is read as a double and narrowed to float; without an object or after a
    // failure the height is 0.
    return Java(object_, "GetAdHeight", 0.0f,
                [](native::JavaObject& java) { return static_cast<float>(java.Call("getAdHeight").AsDouble()); });
}

}  // namespace Zintar::Plugins::Vexa
