#pragma once
// The framework-level signals of start-up, scenes and the application's life.
// The main context binds each as one instance shared by both contexts, except
// where its table says otherwise (the game context has its own StartSignal
// and OnDestroySignal).
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

// Runs the start-up commands (main context); the game context's own instance is never dispatched.
struct StartSignal final : ioc::Signal<> {};
// The framework services are ready; its command tells the kernel.
struct InitDoneSignal final : ioc::Signal<> {};
// The name of the first scene that has loaded; dispatched once.
struct FirstSceneLoadedSignal final : ioc::Signal<std::string> {};
// A scene's controller has started the scene (the scene's name).
struct StartSceneSignal final : ioc::Signal<std::string> {};
struct ApplicationPauseSignal final : ioc::Signal<bool> {};
// A context's holder is being destroyed.
struct OnDestroySignal final : ioc::Signal<> {};
struct GamePausedSignal final : ioc::Signal<> {};
struct GameQuitSignal final : ioc::Signal<> {};
// Seconds spent paused.
struct GameResumedSignal final : ioc::Signal<float> {};
struct FocusLostSignal final : ioc::Signal<> {};
struct FocusGainedSignal final : ioc::Signal<> {};
struct DownloadStartedSignal final : ioc::Signal<std::string> {};
struct DownloadFinishedSignal final : ioc::Signal<std::string> {};
struct DownloadAbortedSignal final : ioc::Signal<std::string> {};

}  // namespace Zintar
