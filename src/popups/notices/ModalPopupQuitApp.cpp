/*
 * Asks whether to leave the application and carries out the answer. The started signal plays the
 * in animation; after that OK quits directly, while No and the back button both end in closing the
 * modal, No by way of a delayed call by name. The closing paths check that the modal is still
 * open, so they may overlap.
 */
#include "popups/notices/ModalPopupQuitApp.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ModalPopupQuitApp::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(quitAppModalStarted);
    in.Into(quitPanelAnimationInFinished);
    in.Into(quitPanelAnimationOutFinished);
}

void ModalPopupQuitApp::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupQuitApp::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerOkButton", &ModalPopupQuitApp::OnClickHandlerOkButton)
                                                  .Add("OnClickHandlerNoButton", &ModalPopupQuitApp::OnClickHandlerNoButton)
                                                  .Add("CloseModalPanel", &ModalPopupQuitApp::CloseModalPanel);
    return &table;
}

void ModalPopupQuitApp::AddListeners() {
    BaseModalView::AddListeners();
    quitAppModalStarted->AddListener(this, &ModalPopupQuitApp::OnStarted);
    quitPanelAnimationInFinished->AddListener(this, &ModalPopupQuitApp::OnInFinished);
    quitPanelAnimationOutFinished->AddListener(this, &ModalPopupQuitApp::OnOutFinished);
}

void ModalPopupQuitApp::RemoveListeners() {
    BaseModalView::RemoveListeners();
    quitAppModalStarted->RemoveListener(this, &ModalPopupQuitApp::OnStarted);
    quitPanelAnimationInFinished->RemoveListener(this, &ModalPopupQuitApp::OnInFinished);
    quitPanelAnimationOutFinished->RemoveListener(this, &ModalPopupQuitApp::OnOutFinished);
}

void ModalPopupQuitApp::OnStarted() {
    // Clears a trigger that may still be pending, so that the animation is requested just once.
    PopupFrame::ResetTrigger(*this, animator, PopupFrame::AnimationIn);
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

void ModalPopupQuitApp::OnInFinished() { engine::Debug::Log("ANIM IN DONE"); }

void ModalPopupQuitApp::OnClickHandlerOkButton() { engine::Engine::Instance().Quit(); }

void ModalPopupQuitApp::OnClickHandlerNoButton() { Invoke("CloseModalPanel", NoDelay); }

void ModalPopupQuitApp::CloseModalPanel() {
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
    // Three quick taps on No queue three calls; the first to run drops the other two. It stands
    // outside the check so that the queue is emptied even if the modal was already closed.
    CancelInvoke("CloseModalPanel");
}

bool ModalPopupQuitApp::HandleBackButtonPress() {
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
    // The press counts as handled even when there was nothing to close.
    return true;
}

}  // namespace Zintar
