/*
 * Connects the read-message popup's signals and close button to its animator and its modal. The
 * start signal sets the in trigger and the button sets only the out trigger; the modal itself is
 * closed later, when the out-finished signal arrives. started_ and out_ record which of the two
 * listeners are registered, so nothing is added twice and OnDestroyed removes only what was added.
 */
#include "popups/inbox/ModalPopupReadMessage.h"

#include "platform/engine/MessageTable.h"
#include "platform/ioc/InjectionBinder.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

void ModalPopupReadMessage::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(soundManager);
    in.Into(readMessagePopupModalStarted);
    in.Into(readMessagePopupAnimationOutFinished);
}

void ModalPopupReadMessage::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupReadMessage::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("OnClickHandlerClose", &ModalPopupReadMessage::OnClickHandlerClose);
    return &table;
}

void ModalPopupReadMessage::OnCreate() {
    GameView::OnCreate();
    // The signal is tested because the listener can be added only once injection has filled it.
    if (readMessagePopupModalStarted && !started_) {
        started_ = true;
        readMessagePopupModalStarted->AddListener(this, &ModalPopupReadMessage::OnStarted);
    }
}

void ModalPopupReadMessage::OnStart() {
    GameView::OnStart();
    if (readMessagePopupAnimationOutFinished && !out_) {
        out_ = true;
        readMessagePopupAnimationOutFinished->AddListener(this, &ModalPopupReadMessage::OnOutFinished);
    }
}

void ModalPopupReadMessage::OnDestroyed() {
    if (started_) readMessagePopupModalStarted->RemoveListener(this, &ModalPopupReadMessage::OnStarted);
    if (out_) readMessagePopupAnimationOutFinished->RemoveListener(this, &ModalPopupReadMessage::OnOutFinished);
    started_ = out_ = false;
    GameView::OnDestroyed();
}

void ModalPopupReadMessage::OnStarted() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn); }

void ModalPopupReadMessage::OnClickHandlerClose() {
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
    PopupFrame::PlayTap(soundManager.get());
}

void ModalPopupReadMessage::OnOutFinished() {
    auto* modal = GetComponent<AppModalView>();
    // A modal that is missing or already closed is left alone, so a repeated out-finished signal
    // does nothing.
    if (modal && modal->IsOpen()) modal->Close();
}

}  // namespace Zintar
