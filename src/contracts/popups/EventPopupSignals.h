#pragma once
// Signals of the timed-event popups.

#include "platform/ioc/Signal.h"

namespace Zintar {

// The map asks the event flow for its entry popup.
struct EventModalRequested final : ioc::Signal<> {};
struct EventNotConnectedPopupModalStarted final : ioc::Signal<> {};
struct EventNotConnectedPopupAnimationOutFinished final : ioc::Signal<> {};
struct EventNoEventsPopupModalStarted final : ioc::Signal<> {};
struct EventNoEventsPopupAnimationOutFinished final : ioc::Signal<> {};
struct EventAvailableEventsPopupModalStarted final : ioc::Signal<> {};
struct EventAvailableEventsPopupAnimationOutFinished final : ioc::Signal<> {};
struct EventEnterNamePopupModalStarted final : ioc::Signal<> {};
struct EventEnterNamePopupAnimationOutFinished final : ioc::Signal<> {};
struct CurrentEventPopupModalStarted final : ioc::Signal<> {};
struct EventLeaderboardPopupModalStarted final : ioc::Signal<> {};

}  // namespace Zintar
