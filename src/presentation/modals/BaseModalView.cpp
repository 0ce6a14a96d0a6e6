/*
 * Connects a popup's view to the AppModalView on the same object. OnCreate fetches the state
 * machine, AddListeners puts four handlers on it, two for a completed open and two for a completed
 * close, and RemoveListeners takes them off. A back press closes the popup through CloseModalView,
 * and the close-complete handlers then end the back-button registration and dispatch the closed
 * signal.
 */
#include "presentation/modals/BaseModalView.h"

#include "platform/engine/SceneObject.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void BaseModalView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(backButtonService);
    in.Into(modalClosedSignal);
    in.Into(modalOpenedSignal);
}

void BaseModalView::SubscribeToBackButtonEvent() {
    if (backButtonService) backButtonService->AddListener(this);
}

void BaseModalView::UnSubscribeFromBackButtonEvent() {
    if (backButtonService) backButtonService->RemoveListener(this);
}

bool BaseModalView::HandleBackButtonPress() {
    CloseModalView();
    return true;
}

void BaseModalView::OnModalOpenComplete() {
    if (modalOpenedSignal) modalOpenedSignal->Dispatch(GetId());
}

void BaseModalView::OnModalCloseComplete() {
    if (modalClosedSignal) modalClosedSignal->Dispatch(GetId());
}

std::string BaseModalView::GetId() { return sceneObject().name(); }

void BaseModalView::CloseModalView() {
    // Looks the component up on the object instead of using appModalView_, so it does not depend
    // on OnCreate having filled that field.
    if (auto* modal = GetComponent<AppModalView>()) modal->Close();
}

void BaseModalView::OnCreate() {
    appModalView_ = GetComponent<AppModalView>();
    GameView::OnCreate();
}

void BaseModalView::AddListeners() {
    GameView::AddListeners();
    AppModalView* modal = appModalView_.Get();
    // A nonzero openComplete_ means the handlers are already in place, so a repeated call does not
    // subscribe again and dispatch the signals twice.
    if (modal == nullptr || openComplete_ != 0) return;
    // Held weakly: a pooled popup's state machine may outlive this view.
    engine::Ref<BaseModalView> self(this);
    // The back-button registration is this base's own, whatever a subclass does with the listener calls.
    subscribeBack_ = modal->SubscribeOpenCompleteEvent([self] {
        if (auto* view = self.Get(); view && view->backButtonService) view->backButtonService->AddListener(view);
    });
    openComplete_ = modal->SubscribeOpenCompleteEvent([self] {
        if (auto* view = self.Get()) view->OnModalOpenComplete();
    });
    unsubscribeBack_ = modal->SubscribeCloseCompleteEvent([self] {
        if (auto* view = self.Get(); view && view->backButtonService) view->backButtonService->RemoveListener(view);
    });
    closeComplete_ = modal->SubscribeCloseCompleteEvent([self] {
        if (auto* view = self.Get()) view->OnModalCloseComplete();
    });
}

void BaseModalView::RemoveListeners() {
    GameView::RemoveListeners();
    if (AppModalView* modal = appModalView_.Get()) {
        modal->UnsubscribeOpenCompleteEvent(subscribeBack_);
        modal->UnsubscribeOpenCompleteEvent(openComplete_);
        modal->UnsubscribeCloseCompleteEvent(unsubscribeBack_);
        modal->UnsubscribeCloseCompleteEvent(closeComplete_);
    }
    // Zeroed ids let a later AddListeners subscribe again; left as they were, its openComplete_
    // check would turn it away.
    subscribeBack_ = openComplete_ = unsubscribeBack_ = closeComplete_ = 0;
    // A view destroyed while open must not stay a back-button listener.
    if (backButtonService) backButtonService->RemoveListener(this);
}

}  // namespace Zintar
