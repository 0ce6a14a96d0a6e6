#pragma once
// The framework's developer demo: buttons of the demo scene that show and
// hide the banners, ask for an interstitial and buy the no-ads item by hand
// (its result is logged). Development builds only: elsewhere every operation
// does nothing.
#include <memory>

#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/store/IStoreManager.h"
#include "kernel/ioc/GameView.h"

namespace Zintar {

class WelkDemo : public engine::CopyableComponent<WelkDemo, GameView> {
public:
    static constexpr const char* NoAdsItemId = "NoAds";

    std::shared_ptr<IBannerAds> bannersAds;
    std::shared_ptr<RequestInterstitialSignal> requestInterstitialSignal;
    std::shared_ptr<IStoreManager> storeManager;

    void Inject(ioc::Injector& in) override;

    // The buttons' click targets, by these names.
    void ShowBanners();
    void HideBanners();
    void ShowInterstitial();
    void PurchaseRemoveAds();

    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
