#pragma once
// A button that asks for a rewarded video for the reward it is set up with
// (rewardType, key, amount). Readiness is tested once, when the view joins
// its context: without a ready video the object is deactivated when
// hideIfNoVideosAvalable is set, otherwise its button is made
// non-interactable; a video that becomes ready later changes nothing. A click
// plays the general button sound and raises RequestRewardedAdsSignal; the
// listener of the result grants the reward.
#include <memory>
#include <string>

#include "contracts/economy/GameElementData.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "kernel/ioc/MainView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class RewardedAdsButtonView : public engine::CopyableComponent<RewardedAdsButtonView, MainView> {
public:
    GameElementType rewardType = GameElementType::Currency;
    std::string key;
    int amount = 1;
    bool hideIfNoVideosAvalable = false;

    std::shared_ptr<IRewardedAds> rewardedAds;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<SoundManager> soundManager;

    RewardedAdsButtonView() = default;
    RewardedAdsButtonView(const RewardedAdsButtonView& other);

    void Inject(ioc::Injector& in) override;
    // The button's click target.
    void OnClick();
    const engine::MessageTable* Messages() const override;

protected:
    void OnRegister() override;
};

}  // namespace Zintar
