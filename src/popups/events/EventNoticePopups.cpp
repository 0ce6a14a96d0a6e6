/*
 * Runs the shared life of the event notices: the base class animates in on one signal, animates
 * out on the close button and closes the modal on a second signal. Each derived notice only
 * injects its own pair of signals, which the base reaches through Started and OutFinished.
 */
#include "popups/events/EventNoticePopups.h"

#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

void EventNoticePopup::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.IntoOptional(soundManager);
}

void EventNoticePopup::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* EventNoticePopup::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("OnClickHandlerClose", &EventNoticePopup::OnClickHandlerClose);
    return &table;
}

// Does nothing while the signal isn't injected. The stored listener id keeps a repeated call from
// subscribing twice.
void EventNoticePopup::AddListeners() {
    GameView::AddListeners();
    if (auto* started = Started(); started && !started_) started_ = started->AddListener([this] { AnimateIn(); });
}

void EventNoticePopup::OnStart() {
    GameView::OnStart();
    if (auto* out = OutFinished(); out && !outFinished_) outFinished_ = out->AddListener([this] { CloseAfterOut(); });
}

// The listeners capture this view, so they must be removed before it goes. Clearing both ids lets
// a later AddListeners subscribe again.
void EventNoticePopup::RemoveListeners() {
    GameView::RemoveListeners();
    if (auto* started = Started(); started && started_) started->RemoveListener(started_);
    if (auto* out = OutFinished(); out && outFinished_) out->RemoveListener(outFinished_);
    started_ = outFinished_ = {};
}

void EventNoticePopup::AnimateIn() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn); }

// Only starts the out animation; CloseAfterOut closes the modal.
void EventNoticePopup::OnClickHandlerClose() {
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
    PopupFrame::PlayClose(soundManager.get());
}

void EventNoticePopup::CloseAfterOut() {
    if (auto* modal = GetComponent<AppModalView>(); modal && modal->IsOpen()) modal->Close();
}

void ModalPopupEventAvailableEvents::Inject(ioc::Injector& in) {
    EventNoticePopup::Inject(in);
    in.Into(eventAvailableEventsPopupModalStarted);
    in.Into(eventAvailableEventsPopupAnimationOutFinished);
}

void ModalPopupEventNoEvents::Inject(ioc::Injector& in) {
    EventNoticePopup::Inject(in);
    in.Into(eventNoEventsPopupModalStarted);
    in.Into(eventNoEventsPopupAnimationOutFinished);
}

void ModalPopupEventNotConnected::Inject(ioc::Injector& in) {
    EventNoticePopup::Inject(in);
    in.Into(eventNotConnectedPopupModalStarted);
    in.Into(eventNotConnectedPopupAnimationOutFinished);
}

}  // namespace Zintar
