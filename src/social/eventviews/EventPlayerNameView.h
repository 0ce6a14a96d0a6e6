#pragma once
// The name entry of the enter-name popup: online and with an acceptable text
// (not empty, not the single blank " ", fewer than 100 characters) the
// confirm button stores the text as the player's name and then registers in
// the event chosen at start (the first available one) without waiting for the
// answer; otherwise nothing happens. The name is stored before the request is
// built, so the registration carries it.
#include <memory>
#include <string>
#include <vector>

#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "server/reachability/NetworkCheck.h"
#include "social/events/EventSystemService.h"
#include "social/state/SocialStateModel.h"

namespace engine {
class InputField;
}

namespace Zintar {

class EventPlayerNameView : public engine::CopyableComponent<EventPlayerNameView, MainView> {
public:
    // Set in the layout.
    engine::InputField* nameTextInput = nullptr;

    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SocialStateModel> socialStateModel;

    EventPlayerNameView() = default;
    EventPlayerNameView(const EventPlayerNameView& other)
        : engine::CopyableComponent<EventPlayerNameView, MainView>(other), nameTextInput(other.nameTextInput) {}

    void Inject(ioc::Injector& in) override;
    // The confirm button.
    void OnClick();
    static bool IsAcceptable(const std::string& name);
    const engine::MessageTable* Messages() const override;

protected:
    void OnRegister() override;
    void OnStart() override;

private:
    std::vector<EventConfigData> availableEvents_;
    std::optional<EventConfigData> chosen_;
};

}  // namespace Zintar
