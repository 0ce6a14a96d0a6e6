#pragma once
// Signals of the small reusable widgets.

#include "platform/ioc/Signal.h"

namespace Zintar {

// An animation event asks the popup that plays it to play its effect sound.
struct PlaySoundInAnimation final : ioc::Signal<> {};

}  // namespace Zintar
