#pragma once
// The popups about lives. Get-more-lives and out-of-lives show the time to
// the next life and offer a refill for coins (the general parameter
// "EnergyRefillCostSoftCurrency", 0 when absent) and asking friends; the
// lives-full notification only tells that the lives were refilled.
//
// Rules: a refill is refused while lives are full, and the coins are taken
// only when lives were added. Without enough coins the store is asked for the
// coin pack "StackOfCoins"; on success the refill is made, and for every
// result the buy notification is opened. Asking friends opens the
// ask-for-lives popup only when the stored preference "isSocialNetworkAllowed"
// is not 0 (in both popups).
#include <memory>
#include <string>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/store/IStoreManager.h"
#include "economy/ticker/TickerService.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

// What the get-more-lives and out-of-lives popups share: services, the refill,
// the purchase road and the ask-for-lives opening.
class LivesPopupBase : public BaseModalView {
public:
    static constexpr const char* refillCostParameter = "EnergyRefillCostSoftCurrency";
    static constexpr const char* askForLivesPath = "Prefabs/Popup/Map/AskForLivesPopup";
    static constexpr const char* shopNotificationPath = "Prefabs/Popup/Map/ShopNotificationPopup";

    std::shared_ptr<EnergySystemService> energySystemService;
    std::shared_ptr<TickerService> tickerService;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<IStoreManager> storeManager;
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<AskForLivesPopupModalStarted> askForLivesPopupModalStarted;

    engine::Ref<engine::Text> timerCounter;
    engine::Ref<engine::Text> refillHardCurrencyText;
    engine::Ref<engine::SceneObject> fbButton;
    engine::Ref<engine::Animator> animator;
    bool popupIsOnScreen = false;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    virtual void OnClickHandlerClose() = 0;
    void OnClickHandlerAskForLives();
    virtual void OnClickHandlerRefillEnergyForHardCurrency() = 0;
    bool HandleBackButtonPress() override = 0;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    LivesPopupBase() = default;
    LivesPopupBase(const LivesPopupBase& other);

    int RefillPrice() const;
    // Charges the lives to the maximum and takes the price, only when lives were added.
    bool Refill(int price);
    // The coin pack; on success the refill at the price read then; the buy notification for every result.
    void BuyCoinPack(std::shared_ptr<BuyNotificationPopupStarted> notification);
    void Trigger(const char* name);
    void Play(bool close);
    std::string TimerText() const;
};

class ModalPopupGetMoreLives final : public engine::CopyableComponent<ModalPopupGetMoreLives, LivesPopupBase> {
public:
    std::shared_ptr<GetMoreLivesPopupModalStarted> getMoreLivesPopupModalStarted;
    std::shared_ptr<GetMoreLivesPopupAnimationOutFinished> getMoreLivesPopupAnimationOutFinished;
    std::shared_ptr<BuyNotificationPopupStarted> buyNotificationPopupStarted;

    engine::Ref<engine::Text> timerText;
    bool energyFull = true;
    int energyRefillCostSoftCurrency = 0;

    ModalPopupGetMoreLives() = default;
    ModalPopupGetMoreLives(const ModalPopupGetMoreLives& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

    void OnGetMoreLivesPopupModalStarted();
    void OnGetMoreLivesPopupAnimationOutFinished();
    void OnClickHandlerClose() override { ClosePopup(); }
    void OnClickHandlerRefillEnergyForHardCurrency() override;
    bool HandleBackButtonPress() override {
        ClosePopup();
        return true;
    }

protected:
    void OnRegister() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void ClosePopup();
};

class ModalPopupOutOfLives final : public engine::CopyableComponent<ModalPopupOutOfLives, LivesPopupBase> {
public:
    std::shared_ptr<OutOfLivesPopupModalStarted> outOfLivesPopupModalStarted;
    std::shared_ptr<OutOfLivesPopupAnimationOutFinished> outOfLivesPopupAnimationOutFinished;
    std::shared_ptr<BuyNotificationPopupStarted> shopNotificationPopupStarted;

    ModalPopupOutOfLives() = default;
    ModalPopupOutOfLives(const ModalPopupOutOfLives& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;

    void OnOutOfLivesPopupModalStarted();
    void OnOutOfLivesPopupAnimationOutFinished();
    // The close button sounds; the back button closes silently.
    void OnClickHandlerClose() override;
    void OnClickHandlerRefillEnergyForHardCurrency() override;
    bool HandleBackButtonPress() override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void ClosePopup();
    bool outListener_ = false;
};

// The lives-full notification: closes at once on its close button, the back
// button, its out animation's end, and any change of the application's focus.
class ModalPopupEnergyRestored final : public engine::CopyableComponent<ModalPopupEnergyRestored, BaseModalView> {
public:
    std::shared_ptr<EnergyRestoredPopupModalStarted> energyRestoredPopupModalStarted;
    std::shared_ptr<EnergyRestoredPopupAnimationOutFinished> energyRestoredPopupAnimationOutFinished;
    std::shared_ptr<SoundManager> soundManager;
    engine::Ref<engine::Animator> animator;

    ModalPopupEnergyRestored() = default;
    ModalPopupEnergyRestored(const ModalPopupEnergyRestored& other) : CopyableComponent(other), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnEnergyRestoredPopupModalStarted();
    void OnClickHandlerClose();
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void OnStart() override;
    void OnApplicationFocus(bool hasFocus) override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // Only an open popup closes: focus changes also reach a closed one's object.
    void CloseNow() {
        if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
    }
    bool outListener_ = false;
};

}  // namespace Zintar
