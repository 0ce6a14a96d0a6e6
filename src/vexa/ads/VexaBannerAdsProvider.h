#pragma once
// The game's IBannerAds over the SDK's banners service and the hub's banner
// events. Visibility follows the hub's shown and hidden events only; each
// settles the promise Show (or Hide) handed out and starts a fresh one.
// Without the service banners are inactive and take no room (height 0).
#include <cstdint>
#include <memory>

#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "platform/ioc/InjectionBinder.h"
#include "vexa/ads/IVexaBanners.h"

namespace Zintar::Publishing {

class VexaBannerAdsProvider final : public IBannerAds {
public:
    std::shared_ptr<BannerAdsShownSignal> bannerAdsShownSignal;
    std::shared_ptr<BannerAdsHiddenSignal> bannerAdsHiddenSignal;
    std::shared_ptr<BannerAdsWillDisplaySignal> bannerAdsWillDisplaySignal;
    std::shared_ptr<BannerAdsClosedSignal> bannerAdsClosedSignal;

    VexaBannerAdsProvider() = default;
    ~VexaBannerAdsProvider() override;
    VexaBannerAdsProvider(const VexaBannerAdsProvider&) = delete;
    VexaBannerAdsProvider& operator=(const VexaBannerAdsProvider&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct();

    bool IsShowing() const override { return isShowingBanners_; }
    promise::Promise<void> Show() override;
    promise::Promise<void> Hide() override;
    bool IsAlignedToTop() const override;
    float GetAdHeight() const override;
    float GetAdHeightInPercentage() const override;
    bool IsActive() const override;

private:
    Plugins::Vexa::IVexaBanners* Service() const;
    void Listen();

    mutable std::shared_ptr<Plugins::Vexa::IVexaBanners> service_;
    promise::Promise<void> showBannersPromise_;
    promise::Promise<void> hideBannersPromise_;
    bool isShowingBanners_ = false;
    bool listening_ = false;
    std::int64_t shownId_ = 0, hiddenId_ = 0, willDisplayId_ = 0, closedId_ = 0;
};

}  // namespace Zintar::Publishing
