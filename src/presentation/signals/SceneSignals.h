#pragma once
// Signals of the scene manager's event bridge.
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

// After every level load, with the engine's name of the loaded level.
struct SceneLoadedSignal final : ioc::Signal<std::string> {};

}  // namespace Zintar
