#include "contracts/vexa/NullNotificationService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

bool NullNotificationService::Initialize() {
    engine::Debug::Log("Init Notification Service");
    return true;
}

}  // namespace Zintar
