#pragma once
// The kernel's local-notification service. Scheduling comes with the
// notification services themselves; the kernel only hands this one out.
#include "core/services/IService.h"

namespace Zintar {

class ILocalNotificationServices : public virtual IService {};

}  // namespace Zintar
