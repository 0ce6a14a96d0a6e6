/*
 * Settles the button's state once in OnRegister and turns each later click into a sound and a
 * request signal. The two are independent: a missing sound manager only silences the click, while
 * a missing signal is logged as an error and ends it.
 */
#include "vexa/ads/RewardedAdsButtonView.h"

#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

// Only the configured values are copied; the injected pointers start null in the copy, which needs
// its own Inject.
RewardedAdsButtonView::RewardedAdsButtonView(const RewardedAdsButtonView& other)
    : engine::CopyableComponent<RewardedAdsButtonView, MainView>(other),
      rewardType(other.rewardType),
      key(other.key),
      amount(other.amount),
      hideIfNoVideosAvalable(other.hideIfNoVideosAvalable) {}

void RewardedAdsButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(rewardedAds);
    in.Into(requestRewardedAdsSignal);
    in.Into(soundManager);
}

void RewardedAdsButtonView::OnRegister() {
    MainView::OnRegister();
    // A missing ads service counts as no video ready.
    if (rewardedAds && rewardedAds->IsAdReady()) return;
    if (hideIfNoVideosAvalable) {
        sceneObject().SetActive(false);
    } else if (auto* button = sceneObject().GetComponent<engine::Button>()) {
        button->interactable = false;
    }
}

void RewardedAdsButtonView::OnClick() {
    if (soundManager) {
        const std::shared_ptr<SoundMapping> table = SoundMapping::Map();
        // Without a loaded table the sound name comes from a default-constructed SoundMapping.
        soundManager->PlaySound(table ? table->GeneralButtonClick : SoundMapping{}.GeneralButtonClick, SoundLayer::Main,
                                false);
    }
    if (!requestRewardedAdsSignal) {
        engine::Debug::LogError("RewardedAdsButtonView - no rewarded-ads request signal");
        return;
    }
    requestRewardedAdsSignal->Dispatch(std::make_shared<GameElementData>(rewardType, key, amount));
}

const engine::MessageTable* RewardedAdsButtonView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &RewardedAdsButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
