#pragma once
// Declared for the parental gate's closing; nothing raises, binds or listens to it yet.
#include "platform/ioc/Signal.h"

namespace Zintar {

struct ParentalGateClosedSignal final : ioc::Signal<> {};

}  // namespace Zintar
