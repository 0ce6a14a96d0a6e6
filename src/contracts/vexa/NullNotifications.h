#pragma once
// The kernel's own local-notification service until a platform one exists:
// always ready, schedules nothing.
#include "core/services/NullService.h"
#include "contracts/vexa/ILocalNotificationServices.h"

namespace Zintar {

class NullNotifications final : public NullService, public ILocalNotificationServices {};

}  // namespace Zintar
