#include "presentation/modals/AppModalView.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

void AppModalView::Open() {
    if (_state == States::Opening || _state == States::Open) return;
    sceneObject().SetActive(true);
    _state = States::Opening;
    OpenEvent.Invoke();
    OnOpen();
}

void AppModalView::Close() {
    if (_state == States::Closing) return;
    if (_state == States::Opening) {
        OnCloseComplete();
        return;
    }
    _state = States::Closing;
    if (_isInBackground) {
        OnCloseComplete();
    } else {
        OnClose();
    }
}

void AppModalView::OnOpenComplete() {
    _state = States::Open;
    OpenCompleteEvent.Invoke();
}

void AppModalView::OnCloseComplete() {
    _state = States::Closed;
    sceneObject().SetActive(false);
    CloseCompleteEvent.Invoke();
}

void AppModalView::RetunToForeground() {
    if (_state == States::Closing) return;
    _isInBackground = false;
    sceneObject().SetActive(true);
}

void AppModalView::MoveToBackground() {
    if (_state == States::Closing) {
        OnCloseComplete();
        return;
    }
    _isInBackground = true;
    sceneObject().SetActive(false);
}

}  // namespace Zintar
