#pragma once
// Signals of lives and the countdown ticker.
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

// Lives were added, or the balance was seeded.
struct EnergyChargeCompleteSignal final : ioc::Signal<> {};
// Lives were taken.
struct EnergyConsumedCompleteSignal final : ioc::Signal<> {};
// A countdown reached zero (the timer's id).
struct TimerLoopCompleteSignal final : ioc::Signal<std::string> {};

}  // namespace Zintar
