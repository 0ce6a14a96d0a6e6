#pragma once
// The example request signal of the framework's example shop button.

#include "platform/ioc/Signal.h"

namespace Zintar {

struct ExampleRequestOpenShopSignal final : ioc::Signal<> {};

}  // namespace Zintar
