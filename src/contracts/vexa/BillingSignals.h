/*
 * Each signal is its own final type, so listeners are told apart by type; NotificationData is only
 * forward-declared, so code reading one needs its definition.
 */
#pragma once
// Signals of billing and local notifications.
#include <memory>
#include <vector>

#include "platform/ioc/Signal.h"
#include "contracts/vexa/BillerErrors.h"

namespace Zintar {

class NotificationData;

struct BillerInitDoneSignal final : ioc::Signal<BillerErrors> {};
struct NotificationClickedSignal final : ioc::Signal<std::shared_ptr<NotificationData>> {};
struct NotificationsReceivedSignal final : ioc::Signal<std::vector<std::shared_ptr<NotificationData>>> {};

}  // namespace Zintar
