#pragma once
// Signals of the match state.
#include <memory>

#include "platform/ioc/Signal.h"

namespace Zintar {

class MatchStateData;

// A copy of the new match record.
struct MatchStartSignal final : ioc::Signal<std::shared_ptr<MatchStateData>> {};
struct MatchEndSignal final : ioc::Signal<> {};
// The match score held before the change.
struct MatchScoreUpdatedSignal final : ioc::Signal<int> {};
struct MatchRestoreSignal final : ioc::Signal<std::shared_ptr<MatchStateData>> {};
struct RequestMatchStartSignal final : ioc::Signal<> {};
// Raised by the multiplayer button when online; nothing listens.
struct RequestMultiplayerMatchSignal final : ioc::Signal<> {};
// Raised by the realtime layer's buttons; nothing listens.
struct RequestMultiplayerQuickMatchSignal final : ioc::Signal<> {};
struct RequestMultiplayerInviteSignal final : ioc::Signal<> {};
struct RequestMultiplayerWaitingRoomSignal final : ioc::Signal<> {};

}  // namespace Zintar
