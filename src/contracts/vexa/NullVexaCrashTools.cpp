/*
 * Logs breadcrumb calls and keeps no crumbs, so clearing removes nothing.
 */
#include "contracts/vexa/NullVexaCrashTools.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void NullVexaCrashTools::AddBreadCrumb(const std::string& crumb) {
    // The lambda leaves building the text to Log.
    engine::Debug::Log([&] { return "NullVexaCrashTools.AddBreadCrumb: " + crumb; });
}

void NullVexaCrashTools::ClearAllBreadCrumbs() { engine::Debug::Log("NullVexaCrashTools.ClearAllBreadCrumbs"); }

}  // namespace Zintar
