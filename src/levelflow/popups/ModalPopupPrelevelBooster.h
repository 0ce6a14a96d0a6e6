#pragma once
// The offer between the briefing and play: one summon token ("SummonDusko")
// for a rewarded video or for coins, with a six-second countdown on real
// time. On ModalPrelevelBoosterStarted it decides at once whether to offer at
// all (highest won level + 1 >= 6, a draw in [0, 100] above 50, online);
// either way it ends by closing and dispatching
// BoosterNotificationAnimStarted(token obtained), which leads into play.
//
// Rules: the countdown stands still while a video or a coin-pack purchase it
// asked for is pending, and goes on from the time left when that fails. A
// balance equal to the price takes the purchase road (the coin road needs
// strictly more). The two counters of tokens obtained are never reset: the
// pooled popup counts over restarts of the level.
#include <memory>

#include "contracts/economy/CurrencySignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/store/IStoreManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class ModalPopupPrelevelBooster final : public engine::CopyableComponent<ModalPopupPrelevelBooster, BaseModalView> {
public:
    static constexpr const char* itemId = "SummonDusko";
    static constexpr const char* coinPackId = "StackOfCoins";

    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IRewardedAds> iRewaredAds;
    std::shared_ptr<IStoreManager> storeManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<ModalPrelevelBoosterStarted> prelevelBoosterStarted;
    std::shared_ptr<PrelevelBoosterAnimationInFinished> prelevelBoosterAnimationInFinished;
    std::shared_ptr<PrelevelBoosterAnimationOutFinished> prelevelBoosterAnimationOutFinished;
    std::shared_ptr<BoosterNotificationAnimStarted> boosterNotificationAnimStarted;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;

    engine::Ref<engine::Image> Fill;
    engine::Ref<engine::Text> Counter;
    engine::Ref<engine::Selectable> WatchVideo;
    engine::Ref<engine::Text> coinBoxAmount, coinButtonPriceAmount;
    engine::Ref<engine::Image> IconHolder;
    std::shared_ptr<engine::Sprite> dusko_icon, vossa_icon;
    engine::Ref<engine::Animator> animator;

    float currentEndTime = 6;
    float buyTime = 6;
    int currentIntTime = 6;
    int coinCost = 0;
    bool showNotification = false;
    int numberBoostersForCoins = 0;
    int numberBoostersForRV = 0;

    ModalPopupPrelevelBooster() = default;
    ModalPopupPrelevelBooster(const ModalPopupPrelevelBooster& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnPreBoosterStarted();
    void OnPrelevelBoosterAnimationInFinished();
    void OnPreLevelBoosterAnimationFinished();
    void OnRewardedAdResultSignal(bool watched, std::shared_ptr<GameElementData> reward);
    void ReloadCoins();
    void OnClickHandlerWatch();
    void OnClickHandlerBuyForCoins();
    void OnClickClose();
    void OnClickBackground();
    // Closes the offer without a sound; handled.
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

    bool IsCounting() const { return counting_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void SubscribeActive();
    void UnsubscribeActive();
    void SetWatchInteractable();
    void TickingReviveTimer();
    void AddTokenAfterBuy();
    void ClosePanelAndStartGame();
    void Trigger(const char* name);
    void PlayTap();
    bool Online();

    bool counting_ = false;
    bool activeListeners_ = false;
    bool startedListener_ = false;
    bool inListener_ = false;
    bool awaitingAd_ = false;
};

}  // namespace Zintar
