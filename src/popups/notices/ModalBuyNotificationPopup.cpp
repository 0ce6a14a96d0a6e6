/*
 * Shows the outcome of a purchase as a short notice that closes itself or is closed by a tap. The
 * started signal picks the text, triggers the in animation and usually starts a countdown. The
 * countdown, the OK button and the back button all lead to ClosePopup, which only triggers the out
 * animation. The modal itself is closed later, when the out-finished signal arrives.
 */
#include "popups/notices/ModalBuyNotificationPopup.h"

#include "platform/engine/MessageTable.h"
#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ModalBuyNotificationPopup::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(soundManager);
    in.Into(buyNotificationPopupStarted);
    in.Into(buyNotificationPopupAnimationInFinished);
    in.Into(buyNotificationPopupAnimationOutFinished);
}

void ModalBuyNotificationPopup::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(buyStatus);
    map.Remap(animator);
}

const engine::MessageTable* ModalBuyNotificationPopup::Messages() const {
    // Built once on the first call and shared by all instances; starting from the base table keeps
    // the inherited messages available.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerOkButton", &ModalBuyNotificationPopup::OnClickHandlerOkButton);
    return &table;
}

void ModalBuyNotificationPopup::AddListeners() {
    BaseModalView::AddListeners();
    buyNotificationPopupStarted->AddListener(this, &ModalBuyNotificationPopup::OnShopNotificationPopupStarted);
}

void ModalBuyNotificationPopup::OnStart() {
    BaseModalView::OnStart();
    // The flag keeps a repeated start from adding the two animation listeners twice, and the null
    // test skips them when nothing has been injected yet.
    if (frameListeners_ || !buyNotificationPopupAnimationInFinished) return;
    frameListeners_ = true;
    buyNotificationPopupAnimationInFinished->AddListener(this, &ModalBuyNotificationPopup::OnAnimationInFinished);
    buyNotificationPopupAnimationOutFinished->AddListener(this, &ModalBuyNotificationPopup::OnAnimationOutFinished);
}

void ModalBuyNotificationPopup::RemoveListeners() {
    BaseModalView::RemoveListeners();
    buyNotificationPopupStarted->RemoveListener(this, &ModalBuyNotificationPopup::OnShopNotificationPopupStarted);
    // Removes the animation listeners only if OnStart added them, since that may not have
    // happened.
    if (frameListeners_) {
        frameListeners_ = false;
        buyNotificationPopupAnimationInFinished->RemoveListener(this, &ModalBuyNotificationPopup::OnAnimationInFinished);
        buyNotificationPopupAnimationOutFinished->RemoveListener(this, &ModalBuyNotificationPopup::OnAnimationOutFinished);
    }
}

void ModalBuyNotificationPopup::OnShopNotificationPopupStarted(BuyItemResultCode code, std::string groupId,
                                                               std::string currencyType) {
    resultCode = code;
    groupID = std::move(groupId);
    insufficientCurrencyType = std::move(currencyType);
    const char* text = nullptr;
    // This group id takes precedence over the result code, so the reward text appears whatever
    // code came with it.
    if (groupID == "FreeVideo") {
        text = "Coins reward!";
    } else {
        switch (code) {
            case BuyItemResultCode::Success: text = "Purchase successful!"; break;
            case BuyItemResultCode::RestrictionsNotMet: text = "Restrictions Not Met"; break;
            case BuyItemResultCode::InsufficientCurrency: text = "Not enough cash"; break;
            case BuyItemResultCode::InAppPurchaseFailed: text = "Purchase failed!"; break;
            case BuyItemResultCode::Error: text = "Error"; break;
        }
    }
    // A code outside the cases leaves the text null, and the label then keeps what it showed
    // before.
    if (text)
        if (auto* status = buyStatus.Get()) status->text = text;
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
    // The free video notice starts no countdown of its own, so it waits for a tap or the back
    // button.
    if (groupID != "FreeVideo") countdownTimer = countdownDuration;
}

void ModalBuyNotificationPopup::OnUpdate() {
    // Zero or less means no countdown is running. With 0.01 left and a frame of 0.02, the timer
    // drops to -0.01 and the popup starts closing.
    if (countdownTimer <= 0) return;
    countdownTimer -= engine::Time::deltaTime();
    if (countdownTimer < 0) ClosePopup();
}

void ModalBuyNotificationPopup::OnClickHandlerOkButton() {
    PopupFrame::PlayTap(soundManager.get());
    ClosePopup();
}

bool ModalBuyNotificationPopup::HandleBackButtonPress() {
    PopupFrame::PlayTap(soundManager.get());
    ClosePopup();
    return true;
}

void ModalBuyNotificationPopup::ClosePopup() {
    // A negative timer stops OnUpdate from counting on, so closing by button is not followed by a
    // second out trigger when the time would have run out.
    countdownTimer = -1;
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

void ModalBuyNotificationPopup::OnAnimationOutFinished(BuyItemResultCode, std::string) {
    // The signal's payload is not needed. The open check skips a modal that is missing or already
    // closed.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

}  // namespace Zintar
