#pragma once
// The main context: everything that lives for the whole process and is
// shared with the game context. Its context view is the IoC root on the
// kernel's object; its binding table runs inside the constructor.
#include "kernel/ioc/BaseContext.h"

namespace Zintar {

class IocRoot;
class IGameApplication;

class MainContext final : public BaseContext {
public:
    explicit MainContext(IocRoot& view);

    // The kernel when the context was made (none without a kernel).
    IGameApplication* container_ = nullptr;

private:
    void StartIoc();
};

}  // namespace Zintar
