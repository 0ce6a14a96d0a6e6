#include "map/corridor/CorridorNativeBackHandler.h"

#include "popups/frame/PopupFrame.h"

namespace Zintar {

void CorridorNativeBackHandler::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(backButtonService);
    in.Into(quitAppModalOpen);
}

void CorridorNativeBackHandler::OnStart() {
    GameView::OnStart();
    if (backButtonService && !registered_) {
        backButtonService->AddListener(this);
        registered_ = true;
    }
}

void CorridorNativeBackHandler::OnDestroyed() {
    if (registered_ && backButtonService) backButtonService->RemoveListener(this);
    registered_ = false;
    GameView::OnDestroyed();
}

bool CorridorNativeBackHandler::HandleBackButtonPress() {
    if (quitAppModalOpen) quitAppModalOpen->Dispatch();
    return true;
}

void CorridorNativeBackHandler::OnUpdate() {
    // The service turns the key into a press already (HandleBackButtonPress):
    // reading it here as well would ask the question twice.
    if (registered_) return;
    if (PopupFrame::EscapeReleased() && quitAppModalOpen) quitAppModalOpen->Dispatch();
}

}  // namespace Zintar
