/*
 * Looks the kernel up on every call instead of caching it, so callers move from the shared routine
 * factory to the kernel's as soon as one exists.
 */
#include "presentation/scenes/SceneLog.h"

#include "kernel/application/GameApplication.h"
#include "core/tasks/RoutineFactory.h"

namespace Zintar::SceneManager::SceneLog {

IGameApplication* Kernel() { return GameApplication::Instance(); }

IRoutineFactory& KernelRoutines() {
    if (IGameApplication* kernel = Kernel()) return kernel->RoutineFactory();
    return Zintar::RoutineFactory::Instance();
}

std::string SimpleName(std::string_view typeName) {
    // Template arguments may hold "::" too; only the part before them names the class.
    const std::size_t angle = typeName.find('<');
    // Without a '<', angle is npos and head is the whole name. "A::B<C::D>" gives head "A::B" and
    // returns "B<C::D>", arguments kept.
    const std::string_view head = typeName.substr(0, angle);
    const std::size_t colons = head.rfind("::");
    if (colons == std::string_view::npos) return std::string(typeName);
    return std::string(typeName.substr(colons + 2));
}

}  // namespace Zintar::SceneManager::SceneLog
