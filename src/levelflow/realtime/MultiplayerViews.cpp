/*
 * Connects the realtime buttons to their signals: Inject fetches the signals, and each message
 * table makes the click handlers callable by name. Both views extend their base's table, so
 * inherited messages keep working.
 */
#include "levelflow/realtime/MultiplayerViews.h"

namespace Zintar {

void AndroidMultiplayerView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(multiplayerQuickMatch);
    in.Into(multiplayerInvite);
    in.Into(multiplayerWaitForInvite);
}

// Built on the first call and then shared by all instances. The handlers it names dispatch
// injected signals without a null test, so Inject must have run before a click arrives.
const engine::MessageTable* AndroidMultiplayerView::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnQuickMatchClick", &AndroidMultiplayerView::OnQuickMatchClick)
                                                  .Add("OnInviteClick", &AndroidMultiplayerView::OnInviteClick)
                                                  .Add("OnWaitingForInviteClick",
                                                       &AndroidMultiplayerView::OnWaitingForInviteClick);
    return &table;
}

void MultiplayerButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(requestMultiplayerMatch);
    in.Into(networkCheck);
}

const engine::MessageTable* MultiplayerButtonView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &MultiplayerButtonView::OnClick);
    return &table;
}

// Each click checks the connection anew, and exactly one of the two outcomes follows: the request
// or the dialog.
void MultiplayerButtonView::OnClick() {
    if (networkCheck->HasInternetConnection())
        requestMultiplayerMatch->Dispatch();
    else
        networkCheck->ShowNoConnectionPopup();
}

}  // namespace Zintar
