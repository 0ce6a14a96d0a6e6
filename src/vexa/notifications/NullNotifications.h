#pragma once
// The kernel's own local-notification service until a platform one exists:
// always ready, schedules nothing.
#include "kernel/app/NullService.h"
#include "vexa/notifications/ILocalNotificationServices.h"

namespace Zintar {

class NullNotifications final : public NullService, public ILocalNotificationServices {};

}  // namespace Zintar
