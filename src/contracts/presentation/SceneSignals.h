#pragma once
// Signals of the scene manager's event bridge. FirstSceneLoadedSignal and
// StartSceneSignal are framework signals (kernel/ioc/FrameworkSignals.h).
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

// After every level load, with the engine's name of the loaded level.
struct SceneLoadedSignal final : ioc::Signal<std::string> {};

// The scene manager's other events by name, for listeners that bind them;
// nothing dispatches them.
struct SceneRequestedSignal final : ioc::Signal<std::string> {};
struct SceneLoadStartedSignal final : ioc::Signal<std::string> {};
struct SceneTransitionOutStartedSignal final : ioc::Signal<std::string> {};
struct SceneTransitionOutEndedSignal final : ioc::Signal<std::string> {};
struct SceneTransitionInStartedSignal final : ioc::Signal<std::string> {};
struct SceneTransitionInEndedSignal final : ioc::Signal<std::string> {};

}  // namespace Zintar
