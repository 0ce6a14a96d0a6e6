/*
 * Fills the context while it is being constructed: container_ is set before StartIoc applies the
 * binding table.
 */
#include "kernel/ioc/MainContext.h"

#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/KernelAccess.h"

namespace Zintar {

MainContext::MainContext(IocRoot& view) : BaseContext(view), container_(KernelAccess::Kernel()) { StartIoc(); }

void MainContext::StartIoc() { MainContextBindings::Apply(*this); }

}  // namespace Zintar
