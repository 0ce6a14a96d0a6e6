#pragma once
// Signals of the reachability probe.

#include "platform/ioc/Signal.h"

namespace Zintar {

// True when the internet became reachable, false when it was lost.
struct NetworkConnectionChangedSignal final : ioc::Signal<bool> {};

}  // namespace Zintar
