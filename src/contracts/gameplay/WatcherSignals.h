#pragma once
// Signals of the watcher and the distractions.

#include "platform/ioc/Signal.h"

namespace Zintar {

struct WatcherWarningShown final : ioc::Signal<> {};
struct WatcherSpreadingNormalBeam final : ioc::Signal<> {};
struct WatcherSpreadingAlertBeam final : ioc::Signal<> {};
struct PibboArrived final : ioc::Signal<> {};
struct DuskoPowerupPicked final : ioc::Signal<> {};
struct DuskoRunStarted final : ioc::Signal<> {};
struct DuskoDanceStarted final : ioc::Signal<> {};
// Dance progress: 1 - time left / the friend power-up's duration.
struct DuskoDanceUpdate final : ioc::Signal<float> {};
struct DuskoDanceEnded final : ioc::Signal<> {};

}  // namespace Zintar
