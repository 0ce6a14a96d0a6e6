/*
 * Closes the waiting notice on whichever of several events comes first. The close signal, the
 * button, the back button and a focus change all lead to ClosePopup, which alone touches the
 * modal. The started signal has a listener but changes nothing.
 */
#include "popups/notices/ModalPopupRestoringPurchases.h"

#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ModalPopupRestoringPurchases::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(soundManager);
    in.Into(restoringPurchasesPopupModalStarted);
    in.Into(restoringPurchasesCloseModal);
}

void ModalPopupRestoringPurchases::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupRestoringPurchases::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerClose", &ModalPopupRestoringPurchases::OnClickHandlerClose);
    return &table;
}

void ModalPopupRestoringPurchases::AddListeners() {
    BaseModalView::AddListeners();
    restoringPurchasesPopupModalStarted->AddListener(this, &ModalPopupRestoringPurchases::OnStarted);
    restoringPurchasesCloseModal->AddListener(this, &ModalPopupRestoringPurchases::ClosePopup);
}

void ModalPopupRestoringPurchases::RemoveListeners() {
    BaseModalView::RemoveListeners();
    restoringPurchasesPopupModalStarted->RemoveListener(this, &ModalPopupRestoringPurchases::OnStarted);
    restoringPurchasesCloseModal->RemoveListener(this, &ModalPopupRestoringPurchases::ClosePopup);
}

void ModalPopupRestoringPurchases::OnClickHandlerClose() {
    // Only the button plays the close sound; the other ways of closing are silent.
    PopupFrame::PlayClose(soundManager.get());
    ClosePopup();
}

bool ModalPopupRestoringPurchases::HandleBackButtonPress() {
    ClosePopup();
    return true;
}

// The argument is ignored on purpose of the rule that losing and regaining focus both close the
// notice.
void ModalPopupRestoringPurchases::OnApplicationFocus(bool) { ClosePopup(); }

void ModalPopupRestoringPurchases::ClosePopup() {
    // Several triggers can arrive for one opening, for example a focus change and then the close
    // signal. The check turns each later one into a no-op.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

}  // namespace Zintar
