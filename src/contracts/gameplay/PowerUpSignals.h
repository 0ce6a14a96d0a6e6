#pragma once
// Signals of the power-ups.
#include <memory>

#include "platform/ioc/Signal.h"

namespace Zintar {

class Powerup;

// The power-up the hero has just taken from a seat.
struct PowerUpStarted final : ioc::Signal<std::shared_ptr<Powerup>> {};
// Duration and time left of the active power-up.
struct PowerUpTimerUpdated final : ioc::Signal<float, float> {};
// The active power-up has under 2 s left.
struct PowerUpBlink final : ioc::Signal<std::shared_ptr<Powerup>> {};
struct PowerUpFinished final : ioc::Signal<std::shared_ptr<Powerup>> {};

}  // namespace Zintar
