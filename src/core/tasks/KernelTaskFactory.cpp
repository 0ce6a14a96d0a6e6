/*
 * Holds one provider for the whole process in a static built on first use, and calls it on each
 * Get instead of keeping the factory, so a replaced provider takes effect at once.
 */
#include "core/tasks/KernelTaskFactory.h"

#include "foundation/debug/Debugger.h"

namespace Zintar {

namespace {
KernelTaskFactory::Provider& Slot() {
    static KernelTaskFactory::Provider provider;
    return provider;
}
}  // namespace

void KernelTaskFactory::SetProvider(Provider provider) { Slot() = std::move(provider); }

engine::Ref<ITaskFactory> KernelTaskFactory::Get() {
    Debugger::Assert(static_cast<bool>(Slot()), "no kernel task factory is installed");
    auto factory = Slot()();
    Debugger::Assert(static_cast<bool>(factory), "the kernel task factory is gone");
    return factory;
}

void KernelTaskFactory::ResetForTests() { Slot() = nullptr; }

}  // namespace Zintar
