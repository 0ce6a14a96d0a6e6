/*
 * Moves a popup through Closed, Opening, Open and Closing, switching its scene object on and off
 * and raising events on the way; the virtual OnOpen and OnClose decide when an open or close
 * completes.
 */
#include "presentation/modals/AppModalView.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

void AppModalView::Open() {
    if (state_ == States::Opening || state_ == States::Open) return;
    sceneObject().SetActive(true);
    state_ = States::Opening;
    OpenEvent.Invoke();
    OnOpen();
}

void AppModalView::Close() {
    if (state_ == States::Closing) return;
    if (state_ == States::Opening) {
        // An unfinished open goes straight from Opening to Closed, with no close presentation and
        // no OpenCompleteEvent.
        OnCloseComplete();
        return;
    }
    state_ = States::Closing;
    if (isInBackground_) {
        OnCloseComplete();
    } else {
        OnClose();
    }
}

void AppModalView::OnOpenComplete() {
    state_ = States::Open;
    OpenCompleteEvent.Invoke();
}

void AppModalView::OnCloseComplete() {
    state_ = States::Closed;
    sceneObject().SetActive(false);
    CloseCompleteEvent.Invoke();
}

void AppModalView::RetunToForeground() {
    if (state_ == States::Closing) return;
    isInBackground_ = false;
    sceneObject().SetActive(true);
}

void AppModalView::MoveToBackground() {
    if (state_ == States::Closing) {
        OnCloseComplete();
        return;
    }
    isInBackground_ = true;
    sceneObject().SetActive(false);
}

}  // namespace Zintar
