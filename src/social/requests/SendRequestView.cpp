/*
 * Settles once, when the view registers, whether the button is hidden or which of its two looks it
 * wears, and turns a click into requests. The pending check behind both steps asks RequestsManager
 * each time, so no sent flag is kept here. Injection must come first and friendID must be filled
 * before registration, because an empty list hides the button and nothing here shows it again.
 */
#include "social/requests/SendRequestView.h"

#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

SendRequestView::SendRequestView(const SendRequestView& other)
    : engine::CopyableComponent<SendRequestView, MainView>(other),
      sendRequestButton(other.sendRequestButton),
      requestSent(other.requestSent),
      requestAvailable(other.requestAvailable),
      requestType(other.requestType),
      friendID(other.friendID) {}

void SendRequestView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(requestsManager);
    in.Into(networkCheck);
    in.Into(socialService);
}

void SendRequestView::OnRegister() {
    MainView::OnRegister();
    // The empty test also guards the friendID[0] read below.
    if (!networkCheck->HasInternetConnection() || !socialService->IsAuthenticated() || friendID.empty()) {
        sceneObject().SetActive(false);
        return;
    }
    if (requestsManager->IsPlayerID(friendID[0])) {
        sceneObject().SetActive(false);
        return;
    }
    SetButtonState();
}

bool SendRequestView::Pending() { return !friendID.empty() && requestsManager->HasPendingRequest(friendID[0], requestType); }

void SendRequestView::SetButtonState() { ShowSent(Pending()); }

void SendRequestView::ShowSent(bool sent) {
    // Each of the three layout parts may be unset, so each is tested on its own.
    if (sendRequestButton) sendRequestButton->interactable = !sent;
    if (requestSent) requestSent->sceneObject().SetActive(sent);
    if (requestAvailable) requestAvailable->sceneObject().SetActive(!sent);
}

void SendRequestView::OnClick() {
    // Asked again at the click, since a request may have been made elsewhere after the button was
    // drawn.
    if (friendID.empty() || Pending()) return;
    requestsManager->SendRequest(friendID, requestType);
    ShowSent(true);
    engine::Debug::Log("<b>RequestManagerView:</b> SendRequest fired!");
}

const engine::MessageTable* SendRequestView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &SendRequestView::OnClick);
    return &table;
}

}  // namespace Zintar
