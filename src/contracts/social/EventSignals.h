#pragma once
// Signals of timed events and teams.
#include <memory>
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

class RankChange;

// The event id.
struct EventEndedSignal final : ioc::Signal<std::string> {};
// The event id.
struct EventConcludedSignal final : ioc::Signal<std::string> {};
struct TeamStateUpdatedSignal final : ioc::Signal<> {};
// The new team score.
struct TeamScoreUpdatedSignal final : ioc::Signal<int> {};
struct RankChangedSignal final : ioc::Signal<std::shared_ptr<RankChange>> {};

}  // namespace Zintar
