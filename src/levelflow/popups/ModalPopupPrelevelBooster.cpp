/*
 * Runs one timed offer from a start signal to its close. The start handler either skips the offer
 * or arms the countdown; frames, button presses and the answers of the ad and store services then
 * steer it through counting_ and awaitingAd_. Accepting, declining and timing out all meet in
 * ClosePanelAndStartGame, which only starts the out animation; the out-finished signal closes the
 * view and reports showNotification. Some listeners are held only while the object is active,
 * others from joining until removal, so separate flags record which subscriptions exist.
 */
#include "levelflow/popups/ModalPopupPrelevelBooster.h"

#include <cmath>

#include "contracts/gameplay/GameDefinitions.h"
#include "gameplay/level/Game.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

// A clone takes over only the scene references and the two sprites. Services and signals stay null
// until Inject runs on the clone, and the counters, countdown and listener flags start from their
// defaults, so a clone never believes it holds subscriptions made by its source.
ModalPopupPrelevelBooster::ModalPopupPrelevelBooster(const ModalPopupPrelevelBooster& other)
    : CopyableComponent(other),
      Fill(other.Fill),
      Counter(other.Counter),
      WatchVideo(other.WatchVideo),
      coinBoxAmount(other.coinBoxAmount),
      coinButtonPriceAmount(other.coinButtonPriceAmount),
      IconHolder(other.IconHolder),
      dusko_icon(other.dusko_icon),
      vossa_icon(other.vossa_icon),
      animator(other.animator) {}

void ModalPopupPrelevelBooster::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(soundManager);
    in.Into(iRewaredAds);
    in.Into(storeManager);
    in.Into(networkCheck);
    in.Into(itemConfigModel);
    in.Into(currencyStateModel);
    in.Into(progressStateModel);
    in.Into(inventory);
    in.Into(prelevelBoosterStarted);
    in.Into(prelevelBoosterAnimationInFinished);
    in.Into(prelevelBoosterAnimationOutFinished);
    in.Into(boosterNotificationAnimStarted);
    in.Into(currencyStateChanged);
    in.Into(requestRewardedAdsSignal);
    in.Into(rewardedAdResultSignal);
}

// Points the cloned references at the clone's own objects instead of those of the source. The two
// icon sprites are left out because they are shared assets, not objects inside the popup's
// hierarchy.
void ModalPopupPrelevelBooster::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(Fill);
    map.Remap(Counter);
    map.Remap(WatchVideo);
    map.Remap(coinBoxAmount);
    map.Remap(coinButtonPriceAmount);
    map.Remap(IconHolder);
    map.Remap(animator);
}

// The table is built once, on the first call, and shared by all instances. It starts from the base
// entries, so messages handled by BaseModalView keep working. The strings are the keys a sender
// must use, so renaming a method must not change them.
const engine::MessageTable* ModalPopupPrelevelBooster::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickHandlerWatch", &ModalPopupPrelevelBooster::OnClickHandlerWatch)
            .Add("OnClickHandlerBuyForCoins", &ModalPopupPrelevelBooster::OnClickHandlerBuyForCoins)
            .Add("OnClickClose", &ModalPopupPrelevelBooster::OnClickClose)
            .Add("OnClickBackground", &ModalPopupPrelevelBooster::OnClickBackground);
    return &table;
}

void ModalPopupPrelevelBooster::AddListeners() {
    BaseModalView::AddListeners();
    // The flag keeps a second call from subscribing twice, which would run the start handler twice
    // for one signal.
    if (prelevelBoosterStarted && !startedListener_) {
        prelevelBoosterStarted->AddListener(this, &ModalPopupPrelevelBooster::OnPreBoosterStarted);
        startedListener_ = true;
    }
    // Joined after the first activation: the active period's work is done now.
    if (sceneObject().activeInHierarchy()) OnEnable();
}

// The in-finished listener is added here rather than in AddListeners, so its flag is separate from
// startedListener_ and each can be undone on its own.
void ModalPopupPrelevelBooster::OnStart() {
    BaseModalView::OnStart();
    if (prelevelBoosterAnimationInFinished && !inListener_) {
        prelevelBoosterAnimationInFinished->AddListener(this,
                                                        &ModalPopupPrelevelBooster::OnPrelevelBoosterAnimationInFinished);
        inListener_ = true;
    }
}

void ModalPopupPrelevelBooster::RemoveListeners() {
    // Each flag is set only after its signal was found non-null, so testing the flag is enough
    // before using the pointer.
    if (startedListener_) prelevelBoosterStarted->RemoveListener(this, &ModalPopupPrelevelBooster::OnPreBoosterStarted);
    if (inListener_)
        prelevelBoosterAnimationInFinished->RemoveListener(this,
                                                           &ModalPopupPrelevelBooster::OnPrelevelBoosterAnimationInFinished);
    startedListener_ = inListener_ = false;
    UnsubscribeActive();
    BaseModalView::RemoveListeners();
}

void ModalPopupPrelevelBooster::OnEnable() {
    BaseModalView::OnEnable();
    if (!itemConfigModel) return;  // not joined yet: AddListeners comes back here
    const auto item = itemConfigModel->GetItem(itemId);
    // The price is the first cost entry of the item. A missing item, an empty cost list or a null
    // first entry gives 0. It is read again on each activation, so a changed configuration shows
    // up the next time the popup becomes active.
    coinCost = item && !item->costs.empty() && item->costs.front() ? item->costs.front()->value : 0;
    if (auto* price = coinButtonPriceAmount.Get()) price->text = engine::TextFormat::FormatNumber(coinCost, "N00");
    SubscribeActive();
}

void ModalPopupPrelevelBooster::OnDisable() {
    UnsubscribeActive();
    BaseModalView::OnDisable();
}

// Adds the three listeners that matter only while the popup is active. OnEnable can run more than
// once for one activation, directly and through AddListeners, and activeListeners_ makes the
// repeat harmless.
void ModalPopupPrelevelBooster::SubscribeActive() {
    if (activeListeners_) return;
    if (rewardedAdResultSignal)
        rewardedAdResultSignal->AddListener(this, &ModalPopupPrelevelBooster::OnRewardedAdResultSignal);
    if (prelevelBoosterAnimationOutFinished)
        prelevelBoosterAnimationOutFinished->AddListener(this, &ModalPopupPrelevelBooster::OnPreLevelBoosterAnimationFinished);
    if (currencyStateChanged) currencyStateChanged->AddListener(this, &ModalPopupPrelevelBooster::ReloadCoins);
    activeListeners_ = true;
}

// Called from OnDisable, from RemoveListeners and after a skipped offer, in whatever order these
// occur; calls after the first do nothing.
void ModalPopupPrelevelBooster::UnsubscribeActive() {
    if (!activeListeners_) return;
    if (rewardedAdResultSignal)
        rewardedAdResultSignal->RemoveListener(this, &ModalPopupPrelevelBooster::OnRewardedAdResultSignal);
    if (prelevelBoosterAnimationOutFinished)
        prelevelBoosterAnimationOutFinished->RemoveListener(this,
                                                            &ModalPopupPrelevelBooster::OnPreLevelBoosterAnimationFinished);
    if (currencyStateChanged) currencyStateChanged->RemoveListener(this, &ModalPopupPrelevelBooster::ReloadCoins);
    activeListeners_ = false;
}

bool ModalPopupPrelevelBooster::Online() { return networkCheck && networkCheck->HasInternetConnection(); }

void ModalPopupPrelevelBooster::OnPreBoosterStarted() {
    const int draw = engine::Random::Range(0, 101);  // drawn every time, offer or not
    const int maxLevel = progressStateModel ? progressStateModel->GetMaxLevel() : 0;
    // With a highest level of 4 the sum is 5 and the offer is skipped; with 5 it is 6 and passes.
    // Of the 101 possible draws, 51 to 100 pass, which is 50 of them. A missing progress model
    // counts as level 0 and a missing network check as offline, so both skip the offer.
    if (!(maxLevel + 1 >= 6 && draw > 50 && Online())) {
        showNotification = false;
        // The popup's own out-finished handler closes it and leads into play.
        if (prelevelBoosterAnimationOutFinished) prelevelBoosterAnimationOutFinished->Dispatch();
        // Has to follow the dispatch: the handler that closes the popup is one of the listeners
        // removed here. The next OnEnable adds them again.
        UnsubscribeActive();
        return;
    }
    ReloadCoins();
    // The three countdown values are reset together: the time left, the full length that the ring
    // divides by, and the last whole second shown. A pooled popup would otherwise start from where
    // the previous offer stopped.
    currentEndTime = buyTime = 6;
    currentIntTime = 6;
    if (auto* counter = Counter.Get()) counter->text = "6";
    if (auto* fill = Fill.Get()) fill->SetFillAmount(1);
    showNotification = false;
    awaitingAd_ = false;
    counting_ = true;
    SetWatchInteractable();
    // The picture is of the hero who is not being played: with VOSSA selected it is dusko_icon,
    // otherwise vossa_icon.
    if (auto* icon = IconHolder.Get())
        icon->sprite = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::VOSSA ? dusko_icon : vossa_icon;
    Trigger("AnimationIn");
}

// Evaluated when the offer starts and again when the in animation ends, since ad readiness or the
// connection can change in between.
void ModalPopupPrelevelBooster::SetWatchInteractable() {
    if (auto* watch = WatchVideo.Get()) watch->interactable = Online() && iRewaredAds && iRewaredAds->IsAdReady();
}

void ModalPopupPrelevelBooster::OnPrelevelBoosterAnimationInFinished() { SetWatchInteractable(); }

void ModalPopupPrelevelBooster::ReloadCoins() {
    if (auto* box = coinBoxAmount.Get(); box && currencyStateModel)
        box->text = engine::TextFormat::FormatNumber(currencyStateModel->GetCurrencyAmount(Currency::SOFT), "N00");
}

void ModalPopupPrelevelBooster::OnUpdate() {
    if (counting_) TickingReviveTimer();
}

void ModalPopupPrelevelBooster::TickingReviveTimer() {
    currentEndTime -= engine::Time::unscaledDeltaTime();
    // Tested before the ring and the number are updated, so neither is given a negative value.
    // Exactly 0 still counts as running and ends on a later frame.
    if (currentEndTime < 0) {
        ClosePanelAndStartGame();
        return;
    }
    if (auto* fill = Fill.Get()) fill->SetFillAmount(currentEndTime / buyTime);
    const int rounded = static_cast<int>(std::nearbyint(currentEndTime));  // halves to even
    // The text changes only when the rounded value drops. From 6, a time left of 5.5 rounds to 6
    // and changes nothing, 5.4 gives 5, and 4.5 rounds to 4 because ties go to the even number.
    if (rounded < currentIntTime) {
        currentIntTime = rounded;
        if (auto* counter = Counter.Get()) counter->text = std::to_string(rounded);
    }
}

void ModalPopupPrelevelBooster::OnClickHandlerWatch() {
    if (!Online()) {
        networkCheck ? networkCheck->ShowNoConnectionPopup() : void();
        return;
    }
    // Time stops only if an ad can be shown. Otherwise the request still goes out while the
    // countdown runs on, and running out clears awaitingAd_, so a later answer is ignored.
    if (iRewaredAds && iRewaredAds->IsAdReady()) counting_ = false;
    // Set before the dispatch, so an answer that arrives during the dispatch is already accepted.
    awaitingAd_ = true;
    if (requestRewardedAdsSignal)
        requestRewardedAdsSignal->Dispatch(std::make_shared<GameElementData>(GameElementType::Item, itemId, 1));
    PlayTap();
}

void ModalPopupPrelevelBooster::OnRewardedAdResultSignal(bool watched, std::shared_ptr<GameElementData>) {
    // Only the answer to this popup's own request.
    if (!awaitingAd_) return;
    awaitingAd_ = false;
    if (!watched) {
        counting_ = true;
        return;
    }
    ++numberBoostersForRV;
    showNotification = true;
    if (inventory) inventory->IncreaseQuantity(itemId, 1);
    ClosePanelAndStartGame();
}

void ModalPopupPrelevelBooster::OnClickHandlerBuyForCoins() {
    if (!Online()) {
        networkCheck ? networkCheck->ShowNoConnectionPopup() : void();
        return;
    }
    PlayTap();
    // For a price of 100, a balance of 101 buys the token directly, while 100 leads to the coin
    // pack below.
    if (currencyStateModel && currencyStateModel->GetCurrencyAmount(Currency::SOFT) > coinCost) {
        ++numberBoostersForCoins;
        AddTokenAfterBuy();
        return;
    }
    counting_ = false;
    if (!storeManager) {
        counting_ = true;
        return;
    }
    // The purchase finishes later, when the popup may be gone. The callbacks therefore hold a
    // reference they can test instead of a bare this.
    engine::Ref<ModalPopupPrelevelBooster> self(this);
    storeManager->BuyItem(coinPackId, CurrencyType::AutoDetect)
        .Then(
            [self](const BuyItemResult& result) {
                auto* popup = self.Get();
                if (!popup) return;
                if (result.resultCode == BuyItemResultCode::Success) {
                    // Announces the coins from the pack before the price is taken off;
                    // AddTokenAfterBuy then announces the balance again.
                    if (popup->currencyStateChanged) popup->currencyStateChanged->Dispatch();
                    popup->AddTokenAfterBuy();
                } else {
                    popup->counting_ = true;
                }
            },
            // A purchase that broke down is a failed one: the offer goes on.
            [self](const promise::Error&) {
                if (auto* popup = self.Get()) popup->counting_ = true;
            });
}

void ModalPopupPrelevelBooster::AddTokenAfterBuy() {
    showNotification = true;
    // Coins and inventory are changed before the signal is sent, so listeners that read the
    // balance, ReloadCoins among them, see the new amount.
    if (currencyStateModel) currencyStateModel->DecreaseCurrency(Currency::SOFT, coinCost);
    if (inventory) inventory->IncreaseQuantity(itemId, 1);
    if (currencyStateChanged) currencyStateChanged->Dispatch();
    ClosePanelAndStartGame();
}

void ModalPopupPrelevelBooster::ClosePanelAndStartGame() {
    // Zero time left also disarms OnClickBackground, which acts only above one second, and
    // clearing both flags stops the timer and ignores late ad answers during the out animation.
    currentEndTime = 0;
    if (auto* fill = Fill.Get()) fill->SetFillAmount(0);
    counting_ = false;
    awaitingAd_ = false;
    // Assigns the running sum rather than adding to it: counters of 1 and 2 store 3, however often
    // this runs.
    if (auto* game = Game::game()) game->numberBoughtBoosters = numberBoostersForCoins + numberBoostersForRV;
    Trigger("AnimationOut");
}

void ModalPopupPrelevelBooster::OnClickClose() {
    if (soundManager)
        if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuClose, SoundLayer::Main, false);
    ClosePanelAndStartGame();
}

bool ModalPopupPrelevelBooster::HandleBackButtonPress() {
    ClosePanelAndStartGame();
    return true;
}

void ModalPopupPrelevelBooster::OnClickBackground() {
    // A press on the background skips one second, but only while more than one is left. From 3.2
    // it goes to 2.2; at 0.8 nothing happens, so a press alone never ends the offer.
    if (currentEndTime > 1) currentEndTime -= 1;
}

// Reached by both roads, the skipped offer and the finished out animation. The view is closed
// before the notification signal leads onward.
void ModalPopupPrelevelBooster::OnPreLevelBoosterAnimationFinished() {
    CloseModalView();
    if (boosterNotificationAnimStarted) boosterNotificationAnimStarted->Dispatch(showNotification);
}

void ModalPopupPrelevelBooster::Trigger(const char* name) {
    // Looked up on the popup's own object at first use and then kept; without an animator the
    // trigger is dropped silently.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

void ModalPopupPrelevelBooster::PlayTap() {
    if (!soundManager) return;
    if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuTap, SoundLayer::Main, false);
}

}  // namespace Zintar
