#pragma once
// Tells the kernel that the framework services are ready: sets its
// IocServicesInitDone, which its start-up polls once a frame.
#include "platform/ioc/Command.h"

namespace Zintar {

class InitDoneCommand final : public ioc::Command {
public:
    // Without a kernel there is nobody to tell: logged as an error.
    void Execute() override;
};

}  // namespace Zintar
