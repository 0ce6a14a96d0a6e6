#pragma once
// Keeps its object above the banner: at start it remembers its world y, then
// on every banner shown or hidden it sets y = that y + (banners showing ?
// the banner's height as a share of the screen x the screen height in
// pixels : 0), x and z unchanged. Debug builds log each move ("adjust to
// banner - " + name + " ; position " + stage + " : (x,y,z)").
#include <memory>

#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class AdjustToBannersHeightView : public engine::CopyableComponent<AdjustToBannersHeightView, GameView> {
public:
    std::shared_ptr<IBannerAds> bannerAds;
    std::shared_ptr<BannerAdsShownSignal> bannerAdsShownSignal;
    std::shared_ptr<BannerAdsHiddenSignal> bannerAdsHiddenSignal;

    AdjustToBannersHeightView() = default;
    AdjustToBannersHeightView(const AdjustToBannersHeightView& other)
        : engine::CopyableComponent<AdjustToBannersHeightView, GameView>(other) {}

    void Inject(ioc::Injector& in) override;
    void UpdatePosition();
    float originalY() const { return originalY_; }

protected:
    void OnStart() override;
    void RemoveListeners() override;

private:
    void LogPosition(const char* stage) const;

    float originalY_ = 0;
    bool started_ = false;
    ioc::ListenerId shownId_{}, hiddenId_{};
};

}  // namespace Zintar
