/*
 * Drives three modal popups about lives: one to get more, one for having none left and one for
 * having them back. The first two share LivesPopupBase, which refills lives for soft currency,
 * starts a coin pack purchase when the balance is too low and opens the ask-for-lives popup. Each
 * view triggers its opening animation when its started signal arrives. Closing one of the first
 * two only triggers the closing animation; CloseModalView follows when the matching animation-out
 * signal comes. The third calls CloseNow directly from its close button, the back button, a focus
 * change and that signal.
 */
#include "levelflow/popups/LivesPopups.h"

#include "platform/engine/MessageTable.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar {

namespace {

void AddStackingPopup(IModalityManager* manager, const char* path) {
    if (!manager) return;
    auto handle = std::make_shared<AppModalHandle<>>(std::string(path));
    handle->MaskType(IModalMaskType::Masked);
    manager->Add(handle, true, true);
}

}  // namespace

// --- Shared ---

LivesPopupBase::LivesPopupBase(const LivesPopupBase& other)
    : BaseModalView(other),
      timerCounter(other.timerCounter),
      refillHardCurrencyText(other.refillHardCurrencyText),
      fbButton(other.fbButton),
      animator(other.animator) {}

// The copy constructor above passes on only the scene references, so a cloned popup needs its own
// Inject for the services.
void LivesPopupBase::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(energySystemService);
    in.Into(tickerService);
    in.Into(currencyStateModel);
    in.Into(storeManager);
    in.Into(generalParameters);
    in.Into(modalityManager);
    in.Into(soundManager);
    in.Into(askForLivesPopupModalStarted);
}

// After a clone the four references still point at the original's objects; each is switched to its
// counterpart in the copy. A new reference field has to be added here and to the copy constructor.
void LivesPopupBase::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(timerCounter);
    map.Remap(refillHardCurrencyText);
    map.Remap(fbButton);
    map.Remap(animator);
}

const engine::MessageTable* LivesPopupBase::Messages() const {
    // Built once from the base table and shared by all instances. Handlers are registered under
    // these strings, so a string must stay the same when its method is renamed.
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickHandlerClose", &LivesPopupBase::OnClickHandlerClose)
            .Add("OnClickHandlerAskForLives", &LivesPopupBase::OnClickHandlerAskForLives)
            .Add("OnClickHandlerRefillEnergyForHardCurrency", &LivesPopupBase::OnClickHandlerRefillEnergyForHardCurrency);
    return &table;
}

// Without parameters the price is 0, which a balance of 0 already covers.
int LivesPopupBase::RefillPrice() const {
    return generalParameters ? generalParameters->GetInt(refillCostParameter, 0) : 0;
}

bool LivesPopupBase::Refill(int price) {
    if (!energySystemService || energySystemService->IsEnergyFull()) return false;
    // The amount held before is kept because only a real rise is paid for: ChargeEnergy is asked
    // for the whole maximum, and if 2 lives are still 2 afterwards the price is not taken. Callers
    // check the balance first.
    const int before = energySystemService->EnergyAmount();
    energySystemService->ChargeEnergy(energySystemService->MaxEnergy(), false);
    if (energySystemService->EnergyAmount() <= before) return false;
    if (currencyStateModel) currencyStateModel->DecreaseCurrency(Currency::SOFT, price);
    return true;
}

void LivesPopupBase::BuyCoinPack(std::shared_ptr<BuyNotificationPopupStarted> notification) {
    if (!storeManager) return;
    // The purchase's effects do not depend on the popup, which may be gone by then.
    auto energy = energySystemService;
    // Local copies of the shared pointers are captured; naming the members inside the lambdas
    // would capture `this` and tie the callbacks to the popup.
    auto currencies = currencyStateModel;
    auto parameters = generalParameters;
    auto modality = modalityManager;
    // Runs for every outcome. The popup is added before the signal is dispatched, so that its view
    // has the chance to be listening.
    auto show = [modality, notification](BuyItemResultCode code) {
        AddStackingPopup(modality.get(), shopNotificationPath);
        if (notification) notification->Dispatch(code, "StackOfCoins", "SOFT");
    };
    storeManager->BuyItem("StackOfCoins", CurrencyType::AutoDetect)
        .Then(
            [energy, currencies, parameters, show](const BuyItemResult& result) {
                // Lives may have filled up while the purchase ran, so fullness is checked again
                // and the price read anew; if the energy does not rise, no price is taken.
                if (result.resultCode == BuyItemResultCode::Success && energy && !energy->IsEnergyFull()) {
                    const int before = energy->EnergyAmount();
                    energy->ChargeEnergy(energy->MaxEnergy(), false);
                    const int price = parameters ? parameters->GetInt(refillCostParameter, 0) : 0;
                    if (energy->EnergyAmount() > before && currencies) currencies->DecreaseCurrency(Currency::SOFT, price);
                }
                show(result.resultCode);
            },
            [show](const promise::Error&) { show(BuyItemResultCode::InAppPurchaseFailed); });
}

void LivesPopupBase::OnClickHandlerAskForLives() {
    // A missing preference counts as 0, so without that setting the button does nothing.
    if (ZRPreferences::GetValue("isSocialNetworkAllowed", 0) == 0) return;
    Play(false);
    AddStackingPopup(modalityManager.get(), askForLivesPath);
    if (askForLivesPopupModalStarted) askForLivesPopupModalStarted->Dispatch();
}

void LivesPopupBase::Trigger(const char* name) {
    // Looked up on first need when the reference is empty, then kept; without an animator the
    // trigger is dropped.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

void LivesPopupBase::Play(bool close) {
    if (!soundManager) return;
    if (auto table = CustomSoundMapping::Map())
        soundManager->PlaySound(close ? table->MenuClose : table->MenuTap, SoundLayer::Main, false);
}

std::string LivesPopupBase::TimerText() const {
    return tickerService ? tickerService->TimerCounter(TickerService::EnergyTimerID()) : "";
}

// --- Get more lives ---

ModalPopupGetMoreLives::ModalPopupGetMoreLives(const ModalPopupGetMoreLives& other)
    : CopyableComponent(other), timerText(other.timerText) {}

void ModalPopupGetMoreLives::Inject(ioc::Injector& in) {
    LivesPopupBase::Inject(in);
    in.Into(getMoreLivesPopupModalStarted);
    in.Into(getMoreLivesPopupAnimationOutFinished);
    in.Into(buyNotificationPopupStarted);
}

void ModalPopupGetMoreLives::RemapReferences(const engine::CloneMap& map) {
    LivesPopupBase::RemapReferences(map);
    map.Remap(timerText);
}

void ModalPopupGetMoreLives::OnRegister() {
    LivesPopupBase::OnRegister();
    // Read once and kept, so a refill from the balance costs what the label shows even if the
    // parameter changes meanwhile.
    energyRefillCostSoftCurrency = RefillPrice();
    if (auto* price = refillHardCurrencyText.Get()) price->text = std::to_string(energyRefillCostSoftCurrency);
    // Starts as true so that the first OnUpdate with lives missing sees a change and writes the
    // "NEW LIFE IN" caption.
    energyFull = true;
    if (auto* fb = fbButton.Get()) fb->SetActive(false);
}

void ModalPopupGetMoreLives::AddListeners() {
    LivesPopupBase::AddListeners();
    if (getMoreLivesPopupModalStarted)
        getMoreLivesPopupModalStarted->AddListener(this, &ModalPopupGetMoreLives::OnGetMoreLivesPopupModalStarted);
    if (getMoreLivesPopupAnimationOutFinished)
        getMoreLivesPopupAnimationOutFinished->AddListener(this,
                                                           &ModalPopupGetMoreLives::OnGetMoreLivesPopupAnimationOutFinished);
}

void ModalPopupGetMoreLives::RemoveListeners() {
    LivesPopupBase::RemoveListeners();
    if (getMoreLivesPopupModalStarted)
        getMoreLivesPopupModalStarted->RemoveListener(this, &ModalPopupGetMoreLives::OnGetMoreLivesPopupModalStarted);
    if (getMoreLivesPopupAnimationOutFinished)
        getMoreLivesPopupAnimationOutFinished->RemoveListener(
            this, &ModalPopupGetMoreLives::OnGetMoreLivesPopupAnimationOutFinished);
}

void ModalPopupGetMoreLives::OnGetMoreLivesPopupModalStarted() {
    Trigger("AnimationIn");
    popupIsOnScreen = true;
}

// While lives are missing, the caption is written only on the step from full to not full, the
// countdown on each update. This runs whether or not popupIsOnScreen is set.
void ModalPopupGetMoreLives::OnUpdate() {
    if (!energySystemService) return;
    if (!energySystemService->IsEnergyFull()) {
        if (energyFull) {
            if (auto* caption = timerText.Get()) caption->text = "NEW LIFE IN";
            energyFull = false;
        }
        if (auto* counter = timerCounter.Get()) counter->text = TimerText();
    } else {
        if (auto* caption = timerText.Get()) caption->text = "LIVES FULL";
        if (auto* counter = timerCounter.Get()) counter->text = "";
        energyFull = true;
    }
}

// The view stays until OnGetMoreLivesPopupAnimationOutFinished calls CloseModalView.
void ModalPopupGetMoreLives::ClosePopup() {
    popupIsOnScreen = false;
    Trigger("AnimationOut");
    Play(true);
}

void ModalPopupGetMoreLives::OnClickHandlerRefillEnergyForHardCurrency() {
    const int price = energyRefillCostSoftCurrency;
    if (currencyStateModel && currencyStateModel->GetCurrencyAmount(Currency::SOFT) >= price) {
        // Stays open when Refill declines, for example because the lives are already full; no
        // price is taken then.
        if (Refill(price)) ClosePopup();
        return;
    }
    // Only the balance leads here: at a price of 100, holding 99 starts the purchase and holding
    // 100 the refill.
    BuyCoinPack(buyNotificationPopupStarted);
}

void ModalPopupGetMoreLives::OnGetMoreLivesPopupAnimationOutFinished() { CloseModalView(); }

// --- Out of lives ---

void ModalPopupOutOfLives::Inject(ioc::Injector& in) {
    LivesPopupBase::Inject(in);
    in.Into(outOfLivesPopupModalStarted);
    in.Into(outOfLivesPopupAnimationOutFinished);
    in.Into(shopNotificationPopupStarted);
}

void ModalPopupOutOfLives::AddListeners() {
    LivesPopupBase::AddListeners();
    if (outOfLivesPopupModalStarted)
        outOfLivesPopupModalStarted->AddListener(this, &ModalPopupOutOfLives::OnOutOfLivesPopupModalStarted);
    if (auto* price = refillHardCurrencyText.Get()) price->text = std::to_string(RefillPrice());
}

void ModalPopupOutOfLives::OnStart() {
    LivesPopupBase::OnStart();
    // The flag keeps a repeated OnStart from adding the listener twice and tells RemoveListeners
    // whether there is one to remove.
    if (outOfLivesPopupAnimationOutFinished && !outListener_) {
        outOfLivesPopupAnimationOutFinished->AddListener(this, &ModalPopupOutOfLives::OnOutOfLivesPopupAnimationOutFinished);
        outListener_ = true;
    }
    if (auto* fb = fbButton.Get()) fb->SetActive(false);
}

void ModalPopupOutOfLives::RemoveListeners() {
    if (outOfLivesPopupModalStarted)
        outOfLivesPopupModalStarted->RemoveListener(this, &ModalPopupOutOfLives::OnOutOfLivesPopupModalStarted);
    // The flag is set only when the signal exists, so no null test is needed here.
    if (outListener_)
        outOfLivesPopupAnimationOutFinished->RemoveListener(this,
                                                            &ModalPopupOutOfLives::OnOutOfLivesPopupAnimationOutFinished);
    outListener_ = false;
    // Base last, the reverse of AddListeners.
    LivesPopupBase::RemoveListeners();
}

void ModalPopupOutOfLives::OnOutOfLivesPopupModalStarted() {
    Trigger("AnimationIn");
    popupIsOnScreen = true;
}

void ModalPopupOutOfLives::OnUpdate() {
    // ClosePopup clears the flag, so the countdown stands still during the closing animation.
    if (!popupIsOnScreen) return;
    if (auto* counter = timerCounter.Get()) counter->text = TimerText();
}

void ModalPopupOutOfLives::ClosePopup() {
    popupIsOnScreen = false;
    Trigger("AnimationOut");
}

void ModalPopupOutOfLives::OnClickHandlerClose() {
    Play(true);
    ClosePopup();
}

// Silent, unlike the close button: the sound is played in OnClickHandlerClose, not in ClosePopup.
bool ModalPopupOutOfLives::HandleBackButtonPress() {
    ClosePopup();
    return true;
}

void ModalPopupOutOfLives::OnClickHandlerRefillEnergyForHardCurrency() {
    // Read at every press: the parameter may change while the popup is up.
    const int price = RefillPrice();
    if (currencyStateModel && currencyStateModel->GetCurrencyAmount(Currency::SOFT) >= price) {
        // A declined refill also ends here, with no price taken and no purchase started.
        Refill(price);  // the popup stays open
        return;
    }
    // The result is announced on shopNotificationPopupStarted here, where the get-more-lives popup
    // uses buyNotificationPopupStarted.
    BuyCoinPack(shopNotificationPopupStarted);
}

void ModalPopupOutOfLives::OnOutOfLivesPopupAnimationOutFinished() { CloseModalView(); }

// --- Lives full ---

void ModalPopupEnergyRestored::Inject(ioc::Injector& in) {
    // Calls BaseModalView directly: this popup does not build on LivesPopupBase, hence its own
    // message table, animator lookup and sound call.
    BaseModalView::Inject(in);
    in.Into(energyRestoredPopupModalStarted);
    in.Into(energyRestoredPopupAnimationOutFinished);
    in.Into(soundManager);
}

void ModalPopupEnergyRestored::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupEnergyRestored::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerClose", &ModalPopupEnergyRestored::OnClickHandlerClose);
    return &table;
}

void ModalPopupEnergyRestored::AddListeners() {
    BaseModalView::AddListeners();
    if (energyRestoredPopupModalStarted)
        energyRestoredPopupModalStarted->AddListener(this, &ModalPopupEnergyRestored::OnEnergyRestoredPopupModalStarted);
}

void ModalPopupEnergyRestored::OnStart() {
    BaseModalView::OnStart();
    if (energyRestoredPopupAnimationOutFinished && !outListener_) {
        energyRestoredPopupAnimationOutFinished->AddListener(this, &ModalPopupEnergyRestored::CloseNow);
        outListener_ = true;
    }
}

void ModalPopupEnergyRestored::RemoveListeners() {
    if (energyRestoredPopupModalStarted)
        energyRestoredPopupModalStarted->RemoveListener(this, &ModalPopupEnergyRestored::OnEnergyRestoredPopupModalStarted);
    if (outListener_) energyRestoredPopupAnimationOutFinished->RemoveListener(this, &ModalPopupEnergyRestored::CloseNow);
    outListener_ = false;
    BaseModalView::RemoveListeners();
}

void ModalPopupEnergyRestored::OnEnergyRestoredPopupModalStarted() {
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger("AnimationIn");
}

void ModalPopupEnergyRestored::OnClickHandlerClose() {
    if (soundManager)
        if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuClose, SoundLayer::Main, false);
    // Runs even without a sound manager or sound table.
    CloseNow();
}

bool ModalPopupEnergyRestored::HandleBackButtonPress() {
    CloseNow();
    return true;
}

// The argument is ignored, so gaining focus closes the popup just as losing it does.
void ModalPopupEnergyRestored::OnApplicationFocus(bool) { CloseNow(); }

}  // namespace Zintar
