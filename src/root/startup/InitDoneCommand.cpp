/*
 * Reports the end of service initialisation through a static kernel call, whose false result means
 * there was no kernel.
 */
#include "root/startup/InitDoneCommand.h"

#include "kernel/ioc/KernelAccess.h"
#include "platform/engine/Debug.h"

namespace Zintar {

void InitDoneCommand::Execute() {
    if (!KernelAccess::SetIocServicesInitDone()) {
        engine::Debug::LogError("InitDoneCommand - there is no kernel to tell that the IoC services are ready");
    }
}

}  // namespace Zintar
