/*
 * Ties the button's "OnClick" message to a handler that asks the injected social network service,
 * afresh on each click, whether to log in or to invite.
 */
#include "social/requests/InviteFriendsButtonView.h"

#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void InviteFriendsButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(socialNetworkService);
}

void InviteFriendsButtonView::OnClick() {
    if (!socialNetworkService->IsLoggedIn()) {
        engine::Debug::Log("InviteFriendsButtonView - User not authenticated to social network, attempting to log in");
        socialNetworkService->Login();
        return;
    }
    socialNetworkService->InviteFriends();
}

const engine::MessageTable* InviteFriendsButtonView::Messages() const {
    // Built once from a copy of MainView's table, so the base's messages stay in it and the
    // buttons share one table.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &InviteFriendsButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
