#pragma once
// The invite-friends button: logged in to the social network, it opens the
// network's invitation dialog; otherwise it starts the login (the click after
// a login does not invite by itself).
#include <memory>

#include "contracts/social/ISocialNetworkService.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

class InviteFriendsButtonView : public engine::CopyableComponent<InviteFriendsButtonView, MainView> {
public:
    std::shared_ptr<ISocialNetworkService> socialNetworkService;

    InviteFriendsButtonView() = default;
    InviteFriendsButtonView(const InviteFriendsButtonView& other)
        : engine::CopyableComponent<InviteFriendsButtonView, MainView>(other) {}

    void Inject(ioc::Injector& in) override;
    // The button's click target.
    void OnClick();
    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
