#pragma once
// The SDK's ad services, created by the manager by class name: locations
// ("VexaLocationManagerService"), rewarded videos ("VexaRewardedAds") and
// banners ("VexaBannersService"). Each facade picks its platform variant at
// construction (editor, iPhone, Android; any other platform throws "Platform
// not supported for ...").
//
// Locations: Show asks the hub to pause the game music with the location's
// status as its attributes and releases the pause at once when no source
// took the show (0); the hub releases it when the location closes or fails
// to show. A location is ready when its status is not 0.
// Rewarded videos: around each show the hub pauses the game music (released
// at once when no show started). In the manager's debug mode, without a
// native video ready, the debug buttons stand in for the video: readiness
// and playing are theirs and the show counts as started.
// Banners: visibility follows the hub's banner reports.
//
// Android variants call the Java service objects (getLocationMgr(),
// getRewardedAdsService(), getBannersService() of the service manager
// object, fetched at vexaStartedEvent or at first use and kept) and install
// their delegates (EngineLocationMgrDelegate and EngineWebViewDelegate,
// EngineRewardedAdsDelegate, EngineBannersDelegate of
// com.zintar.vexakit.engine) with the service manager class's static
// setters. Without the Java object each call answers none (0, false). A
// failing Java call is logged and answers the same, so an ad request never
// throws to the game. The iPhone variants call the absent library.
// Editor variants: the debug views of VexaAdDebugViews.h; a video is ready
// while the rewarded buttons' "AdIsReady" toggle is on.
#include <memory>
#include <optional>
#include <string>

#include "vexa/ads/IVexaBanners.h"
#include "vexa/ads/IVexaLocations.h"
#include "vexa/ads/IVexaRewardedAds.h"
#include "vexa/core/AndroidServiceObject.h"

namespace Zintar::Plugins::Vexa {

// --- Locations ---

class VexaLocationManagerService final : public IVexaLocations {
public:
    explicit VexaLocationManagerService(IVexaServiceManager& manager);
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }
    bool Setup() override { return impl_->Setup(); }
    std::int64_t Show(const std::string& name) override;
    std::int64_t LocationStatus(const std::string& name) override { return impl_->LocationStatus(name); }
    bool IsLocationReady(const std::string& name) override { return LocationStatus(name) != 0; }
    bool IsViewVisible() override { return impl_->IsViewVisible(); }
    void ReportLocation(const std::string& name) override { impl_->ReportLocation(name); }
    IVexaLocations* GetImplementation() override { return impl_.get(); }
    std::optional<std::string> GetLocations() override { return impl_->GetLocations(); }
    void LevelOfFirstPopupStatus(bool enabled) override { impl_->LevelOfFirstPopupStatus(enabled); }

private:
    std::unique_ptr<IVexaLocations> impl_;
};

class EditorVexaLocationManagerService final : public IVexaLocations {
public:
    void vexaStartedEvent() override {}
    bool Setup() override { return true; }
    std::int64_t Show(const std::string& name) override;
    std::int64_t LocationStatus(const std::string&) override { return 2; }
    bool IsLocationReady(const std::string&) override { return true; }
    bool IsViewVisible() override;
    void ReportLocation(const std::string&) override {}
    std::optional<std::string> GetLocations() override { return std::string(); }
};

class IphoneVexaLocationManagerService final : public IVexaLocations {
public:
    void vexaStartedEvent() override {}
    bool Setup() override;
    std::int64_t Show(const std::string& name) override;
    std::int64_t LocationStatus(const std::string& name) override;
    bool IsLocationReady(const std::string&) override { return false; }
    bool IsViewVisible() override;
    void ReportLocation(const std::string& name) override;
    std::optional<std::string> GetLocations() override;
    void LevelOfFirstPopupStatus(bool enabled) override;
};

class AndroidVexaLocationManagerService final : public IVexaLocations {
public:
    static constexpr const char* LocationDelegateClass = "com.zintar.vexakit.engine.EngineLocationMgrDelegate";
    static constexpr const char* WebViewDelegateClass = "com.zintar.vexakit.engine.EngineWebViewDelegate";

    explicit AndroidVexaLocationManagerService(IVexaServiceManager* platform);
    void vexaStartedEvent() override { object_.Get(); }
    bool Setup() override;
    std::int64_t Show(const std::string& name) override;
    std::int64_t LocationStatus(const std::string& name) override;
    bool IsLocationReady(const std::string&) override { return false; }
    bool IsViewVisible() override;
    void ReportLocation(const std::string& name) override;
    std::optional<std::string> GetLocations() override;
    void LevelOfFirstPopupStatus(bool enabled) override;

private:
    AndroidServiceObject object_;
};

// --- Rewarded videos ---

class VexaRewardedAds final : public IVexaRewardedAds {
public:
    explicit VexaRewardedAds(IVexaServiceManager& manager);
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }
    bool Setup() override { return impl_->Setup(); }
    bool ShowAd() override;
    bool IsAdReady() override;
    bool IsAdPlaying() override;
    IVexaRewardedAds* GetImplementation() override { return impl_.get(); }

private:
    std::unique_ptr<IVexaRewardedAds> impl_;
};

class EditorVexaRewardedAds final : public IVexaRewardedAds {
public:
    ~EditorVexaRewardedAds() override;
    void vexaStartedEvent() override {}
    bool Setup() override { return true; }
    bool ShowAd() override;
    // The debug buttons' "AdIsReady" toggle (on until a developer turns it off).
    bool IsAdReady() override;
    bool IsAdPlaying() override { return isPlaying_; }
    IVexaRewardedAds* GetImplementation() override { return this; }

private:
    void OnClosed(bool rewarded);

    bool isPlaying_ = false;
    bool isBannerWasShown_ = false;
    std::int64_t listener_ = 0;
};

class IphoneVexaRewardedAds final : public IVexaRewardedAds {
public:
    void vexaStartedEvent() override {}
    bool Setup() override;
    bool ShowAd() override;
    bool IsAdReady() override;
    bool IsAdPlaying() override;
    IVexaRewardedAds* GetImplementation() override { return this; }
};

class AndroidVexaRewardedAds final : public IVexaRewardedAds {
public:
    static constexpr const char* DelegateClass = "com.zintar.vexakit.engine.EngineRewardedAdsDelegate";

    explicit AndroidVexaRewardedAds(IVexaServiceManager* platform);
    void vexaStartedEvent() override { object_.Get(); }
    bool Setup() override;
    bool ShowAd() override;
    bool IsAdReady() override;
    bool IsAdPlaying() override;
    IVexaRewardedAds* GetImplementation() override { return this; }

private:
    bool Ask(const char* method);
    AndroidServiceObject object_;
};

// --- Banners ---

class VexaBannersService final : public IVexaBanners {
public:
    explicit VexaBannersService(IVexaServiceManager& manager);
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }
    bool Hide() override { return impl_->Hide(); }
    bool Show() override { return impl_->Show(); }
    float GetAdHeight() override { return impl_->GetAdHeight(); }
    bool IsBlockingViewNeeded() override { return impl_->IsBlockingViewNeeded(); }
    bool IsActive() override { return impl_->IsActive(); }
    bool IsAlignedToTop() override { return impl_->IsAlignedToTop(); }
    bool Setup() override { return impl_->Setup(); }
    IVexaBanners* GetImplementation() override { return impl_.get(); }

private:
    std::unique_ptr<IVexaBanners> impl_;
};

// A bar at the bottom, 50 points high; Show and Hide report to the hub as the native side does.
class EditorVexaBanners final : public IVexaBanners {
public:
    void vexaStartedEvent() override {}
    bool Hide() override;
    bool Show() override;
    float GetAdHeight() override;
    bool IsBlockingViewNeeded() override { return false; }
    bool IsActive() override { return true; }
    bool IsAlignedToTop() override { return false; }
    bool Setup() override { return true; }
    IVexaBanners* GetImplementation() override { return this; }
};

class IphoneVexaBanners final : public IVexaBanners {
public:
    void vexaStartedEvent() override {}
    bool Hide() override;
    bool Show() override;
    float GetAdHeight() override;
    bool IsBlockingViewNeeded() override;
    bool IsActive() override;
    bool IsAlignedToTop() override;
    bool Setup() override;
    IVexaBanners* GetImplementation() override { return this; }
};

class AndroidVexaBanners final : public IVexaBanners {
public:
    static constexpr const char* DelegateClass = "com.zintar.vexakit.engine.EngineBannersDelegate";

    explicit AndroidVexaBanners(IVexaServiceManager* platform);
    void vexaStartedEvent() override { object_.Get(); }
    bool Hide() override { return Ask("hide"); }
    bool Show() override { return Ask("show"); }
    float GetAdHeight() override;
    bool IsBlockingViewNeeded() override { return Ask("isBlockingViewNeeded"); }
    bool IsActive() override { return Ask("isActive"); }
    bool IsAlignedToTop() override { return Ask("isAlignedToTop"); }
    bool Setup() override;
    IVexaBanners* GetImplementation() override { return this; }

private:
    bool Ask(const char* method);
    AndroidServiceObject object_;
};

// Installs one delegate: new className(), passed to the service manager class's static `setter`.
bool InstallAndroidDelegate(const char* className, const char* setter);

}  // namespace Zintar::Plugins::Vexa
