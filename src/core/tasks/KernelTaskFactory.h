#pragma once
// Where tasks made without a factory (controller tasks built with no factory
// argument, asynchronous-operation tasks) find the kernel's task factory. The
// kernel sits above this library, so it installs a provider at its creation.
#include <functional>

#include "core/tasks/ITaskFactory.h"
#include "platform/engine/Object.h"

namespace Zintar {

class KernelTaskFactory {
public:
    using Provider = std::function<engine::Ref<ITaskFactory>()>;

    static void SetProvider(Provider provider);
    // The kernel's task factory; fails the assert when no provider is installed
    // or it yields none.
    static engine::Ref<ITaskFactory> Get();
    static void ResetForTests();
};

}  // namespace Zintar
