/*
 * Runs the installed binding table on the new game context as the last step of its construction,
 * once container_ is set.
 */
#include "kernel/ioc/GameContext.h"

#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/KernelAccess.h"

namespace Zintar {

GameContext::GameContext(GameRoot& view) : BaseContext(view), container_(KernelAccess::Kernel()) { StartIoc(); }

void GameContext::StartIoc() { GameContextBindings::Apply(*this); }

}  // namespace Zintar
