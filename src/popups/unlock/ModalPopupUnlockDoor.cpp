/*
 * Shows a locked door with its price and cap count, and reports the unlock once the popup has
 * animated out. The started signal stores the door and fills the view; the buttons only record
 * their choice in action_ and start the out animation through Closing. OnAnimOutFinished then
 * closes the view and, for OPEN or BUY, dispatches the door with the matching unlocking type. A
 * purchase takes the same path, but only after the store has answered with success.
 */
#include "popups/unlock/ModalPopupUnlockDoor.h"

#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ModalPopupUnlockDoor::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(itemServices);
    in.Into(mapStateModel);
    in.Into(currencyStateModel);
    in.Into(storeManager);
    in.Into(networkCheck);
    in.Into(billingService);
    in.IntoOptional(soundManager);
    in.IntoOptional(deltaDNAEventsService);
    in.Into(unlockDoorModalPopupStarted);
    in.Into(unlockDoorModalPopupAnimOutFinished);
    in.Into(corridorDoorUnlocked);
}

void ModalPopupUnlockDoor::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    for (auto* r : {&LevelName, &UnlockCounterText, &PriceText, &DescriptionText}) map.Remap(*r);
    map.Remap(PlayButton);
    map.Remap(TutorialHand);
    map.Remap(doorImageHolder);
    map.Remap(animator_);
}

// The table is built on the first call and shared by all instances; it makes the button handlers
// reachable by name.
const engine::MessageTable* ModalPopupUnlockDoor::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerPlay", &ModalPopupUnlockDoor::OnClickHandlerPlay)
                                                  .Add("OnClickHandlerBuy", &ModalPopupUnlockDoor::OnClickHandlerBuy)
                                                  .Add("OnClickHandlerClose", &ModalPopupUnlockDoor::OnClickHandlerClose);
    return &table;
}

void ModalPopupUnlockDoor::AddListeners() {
    BaseModalView::AddListeners();
    unlockDoorModalPopupStarted->AddListener(this, &ModalPopupUnlockDoor::OnUnlockDoorModalPopupStarted);
}

void ModalPopupUnlockDoor::OnStart() {
    BaseModalView::OnStart();
    // frameListeners_ keeps a repeated start from subscribing twice, and tells RemoveListeners
    // whether there is anything to undo.
    if (frameListeners_ || !unlockDoorModalPopupAnimOutFinished) return;
    frameListeners_ = true;
    unlockDoorModalPopupAnimOutFinished->AddListener(this, &ModalPopupUnlockDoor::OnAnimOutFinished);
}

void ModalPopupUnlockDoor::RemoveListeners() {
    BaseModalView::RemoveListeners();
    unlockDoorModalPopupStarted->RemoveListener(this, &ModalPopupUnlockDoor::OnUnlockDoorModalPopupStarted);
    if (frameListeners_) {
        frameListeners_ = false;
        unlockDoorModalPopupAnimOutFinished->RemoveListener(this, &ModalPopupUnlockDoor::OnAnimOutFinished);
    }
}

void ModalPopupUnlockDoor::OnUnlockDoorModalPopupStarted(std::shared_ptr<ItemConfigData> door,
                                                         std::shared_ptr<ItemConfigData> last) {
    currentDoorConfigData_ = std::move(door);
    lastUnlockedDoorConfigData_ = std::move(last);
    // A new opening starts without an action: an earlier purchase is not repeated.
    action_ = ActionAfterAnimOutFinished::NONE;
    itemServices->Init();
    const auto& d = currentDoorConfigData_;
    // Without a door the texts stay as they were and no in animation is triggered.
    if (!d) return;
    if (auto* t = LevelName.Get()) t->text = d->name;
    if (auto* t = PriceText.Get()) t->text = billingService->GetLocalizedPriceString(d->iapConfigId);
    const auto heldElement = currencyStateModel->GetCurrency(Currency::HARD);
    // A missing currency entry counts as 0 held.
    const int held = heldElement ? heldElement->value : 0;
    // Stays 0 when the door has no "HARD" cost, which leaves the play button enabled; with several
    // such entries the last one counts.
    int cost = 0;
    for (const auto& c : d->costs)
        if (c && c->type == GameElementType::Currency && c->key == "HARD") cost = c->value;
    if (auto* t = DescriptionText.Get()) t->text = "Get graduation caps in other classes!";
    if (auto* t = UnlockCounterText.Get()) t->text = std::to_string(held) + "/" + std::to_string(cost);
    // Holding 3 of 5 shows "3/5" and disables the button; at "5/5" it is enabled.
    if (auto* b = PlayButton.Get()) b->interactable = held >= cost;
    // The hand appears only between two tutorial steps: the corridor step has been shown, the
    // next-door step has not.
    if (mapStateModel->IsTutorialGoToCorridorShown() && !mapStateModel->IsTutorialCheckNextDoorInCorridorShown())
        if (auto* hand = TutorialHand.Get()) {
            hand->SetActive(true);
            if (auto* pulse = hand->GetComponent<Pulsar>()) pulse->StartPulse(false);
        }
    PopupFrame::SetTrigger(*this, animator_, PopupFrame::AnimationIn);
    if (deltaDNAEventsService) deltaDNAEventsService->ClassLockedEvent(d->id);
    placePicture_ = true;
}

void ModalPopupUnlockDoor::OnLateUpdate() {
    // At the end of the frame of the start: the door's big picture.
    if (!placePicture_) return;
    // Cleared before the door is checked, so each opening makes one attempt at most.
    placePicture_ = false;
    if (!currentDoorConfigData_) return;
    const auto picture = itemServices->GetAssetFromItemDataById(*currentDoorConfigData_, "bigPopupImage");
    if (auto* holder = doorImageHolder.Get()) itemServices->SetImageOnItemHolder(holder, picture);
}

void ModalPopupUnlockDoor::OnUpdate() {
    if (PopupFrame::EscapeReleased()) OnClickHandlerClose();
}

// Hands the door picture back to the shared image holder, then starts the out animation. The view
// stays open until OnAnimOutFinished, so callers must set action_ first.
void ModalPopupUnlockDoor::Closing() {
    if (auto* images = itemServices->mapImagesHolder.Get())
        if (auto* holder = doorImageHolder.Get()) images->ReturnImageFromHolderToReturnPoint(holder);
    PopupFrame::SetTrigger(*this, animator_, PopupFrame::AnimationOut);
}

void ModalPopupUnlockDoor::OnClickHandlerClose() {
    PopupFrame::PlayClose(soundManager.get());
    action_ = ActionAfterAnimOutFinished::CLOSE;
    Closing();
}

// Same as the close button, without its sound.
bool ModalPopupUnlockDoor::HandleBackButtonPress() {
    action_ = ActionAfterAnimOutFinished::CLOSE;
    Closing();
    return true;
}

void ModalPopupUnlockDoor::OnClickHandlerPlay() {
    PopupFrame::PlayTap(soundManager.get());
    // Nothing is unlocked yet: OnAnimOutFinished reads this and dispatches GRADUATING_CAPS.
    action_ = ActionAfterAnimOutFinished::OPEN;
    Closing();
}

void ModalPopupUnlockDoor::OnClickHandlerBuy() {
    PopupFrame::PlayTap(soundManager.get());
    if (!networkCheck->HasInternetConnection()) {
        networkCheck->ShowNoConnectionPopup();
        return;
    }
    if (!currentDoorConfigData_) return;
    // The answer may arrive after the view is gone, so the callback holds a reference it can test.
    // The captured door pointer keeps the door's data alive and identifies the opening that asked.
    engine::Ref<ModalPopupUnlockDoor> self(this);
    const auto door = currentDoorConfigData_;
    storeManager->BuyItem(door->id, CurrencyType::HardCurrency).Then([self, door](const BuyItemResult& result) {
        auto* s = self.Get();
        // A failed purchase leaves the popup open with its action unchanged.
        if (!s || result.resultCode != BuyItemResultCode::Success) return;
        // Only the opening that made the purchase closes with it.
        if (s->currentDoorConfigData_ != door) return;
        s->action_ = ActionAfterAnimOutFinished::BUY;
        s->Closing();
        s->AnalyticsTransactionReport(*door);
    });
}

// Reports only the first cost entry; an empty list or a null first entry gives 0 spent and an
// empty currency.
void ModalPopupUnlockDoor::AnalyticsTransactionReport(const ItemConfigData& door) {
    if (!deltaDNAEventsService) return;
    std::int32_t spent = 0;
    std::string currency;
    if (!door.costs.empty() && door.costs.front()) {
        spent = door.costs.front()->value;
        currency = door.costs.front()->key;
    }
    deltaDNAEventsService->TransactionEvent(door.id, door.quantity, door.id, ToString(door.itemType), spent, currency,
                                            "GRIND", door.id, "PURCHASE");
}

void ModalPopupUnlockDoor::OnAnimOutFinished() {
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
    const auto action = action_;
    // Taken and cleared before the dispatch, so a repeated out-finished signal cannot unlock the
    // door a second time.
    action_ = ActionAfterAnimOutFinished::NONE;
    if (action != ActionAfterAnimOutFinished::OPEN && action != ActionAfterAnimOutFinished::BUY) return;
    if (!currentDoorConfigData_) return;
    corridorDoorUnlocked->Dispatch(currentDoorConfigData_, action == ActionAfterAnimOutFinished::BUY
                                                              ? UnlockingType::IAP
                                                              : UnlockingType::GRADUATING_CAPS);
    if (deltaDNAEventsService) deltaDNAEventsService->ClassUnlockedEvent(currentDoorConfigData_->id);
}

}  // namespace Zintar
