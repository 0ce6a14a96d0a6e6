/*
 * Declares two views that hold injected signals and turn a click into a dispatch. A click reaches
 * them by name through Messages, and the handlers use their pointers directly, so injection has to
 * come before the first click.
 */
#pragma once
// The realtime layer's buttons: they raise request signals that nothing in
// the game answers. The multiplayer button asks only when online and shows
// the no-connection dialog otherwise.
#include <memory>

#include "contracts/levelflow/MatchSignals.h"
#include "kernel/ioc/GameView.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class AndroidMultiplayerView final : public engine::CopyableComponent<AndroidMultiplayerView, GameView> {
public:
    AndroidMultiplayerView() = default;
    // Passes only the base part on, so the three signal pointers of a copy start null and the copy
    // needs its own Inject.
    AndroidMultiplayerView(const AndroidMultiplayerView& other) : CopyableComponent(other) {}

    // Injected.
    std::shared_ptr<RequestMultiplayerQuickMatchSignal> multiplayerQuickMatch;
    std::shared_ptr<RequestMultiplayerInviteSignal> multiplayerInvite;
    std::shared_ptr<RequestMultiplayerWaitingRoomSignal> multiplayerWaitForInvite;

    void Inject(ioc::Injector& in) override;
    const engine::MessageTable* Messages() const override;

    // The three handlers differ only in the signal they raise; none of them checks for a
    // connection.
    void OnQuickMatchClick() { multiplayerQuickMatch->Dispatch(); }
    void OnInviteClick() { multiplayerInvite->Dispatch(); }
    void OnWaitingForInviteClick() { multiplayerWaitForInvite->Dispatch(); }
};

class MultiplayerButtonView final : public engine::CopyableComponent<MultiplayerButtonView, MainView> {
public:
    MultiplayerButtonView() = default;
    // As above, a copy starts with null pointers until it is injected.
    MultiplayerButtonView(const MultiplayerButtonView& other) : CopyableComponent(other) {}

    // Injected.
    std::shared_ptr<RequestMultiplayerMatchSignal> requestMultiplayerMatch;
    std::shared_ptr<NetworkCheck> networkCheck;

    void Inject(ioc::Injector& in) override;
    const engine::MessageTable* Messages() const override;

    void OnClick();
};

}  // namespace Zintar
