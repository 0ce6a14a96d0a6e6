#pragma once
// Signals of the level loader.

#include "platform/ioc/Signal.h"

namespace Zintar {

// A scene sequence starts loading.
struct StartScenesSequenceLoading final : ioc::Signal<> {};
// The last additive scene of a sequence has loaded.
struct LastAdditiveSceneLoaded final : ioc::Signal<> {};

}  // namespace Zintar
