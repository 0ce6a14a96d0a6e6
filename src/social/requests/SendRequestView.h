#pragma once
// A button that sends one kind of friend request to the friends of `friendID`
// (entry 0 decides the button's state). It shows itself only online and
// signed in to the games service, and never for the player's own id. The
// button shows the sent state while a request of its type from the player to
// that friend is pending (Sent or Received), exactly when a click would send
// nothing; otherwise a click sends and the button turns to the sent state.
#include <memory>
#include <string>
#include <vector>

#include "contracts/social/ISocialService.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "server/reachability/NetworkCheck.h"
#include "social/requests/RequestsManager.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Zintar {

class SendRequestView : public engine::CopyableComponent<SendRequestView, MainView> {
public:
    // Set in the layout.
    engine::Button* sendRequestButton = nullptr;
    engine::Image* requestSent = nullptr;
    engine::Image* requestAvailable = nullptr;
    Social::RequestType requestType = Social::RequestType::invite;
    // Filled by whoever shows the view; not in the layout.
    std::vector<std::string> friendID;

    std::shared_ptr<RequestsManager> requestsManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<ISocialService> socialService;

    SendRequestView() = default;
    // A copy is a new button: nothing injected.
    SendRequestView(const SendRequestView& other);

    void Inject(ioc::Injector& in) override;

    // The button's click target.
    void OnClick();
    const engine::MessageTable* Messages() const override;

protected:
    void OnRegister() override;

private:
    bool Pending();
    void SetButtonState();
    void ShowSent(bool sent);
};

}  // namespace Zintar
