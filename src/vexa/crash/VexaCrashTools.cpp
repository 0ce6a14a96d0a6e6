/*
 * Passes the game's breadcrumbs to the SDK service, which is looked up afresh on each call, so a
 * service that appears later is picked up without rebuilding this object.
 */
#include "vexa/crash/VexaCrashTools.h"

#include "platform/engine/Application.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar {

namespace {
// Null stands for both no manager and no service; callers then drop the request silently.
std::shared_ptr<Plugins::Vexa::IVexaCrashTool> Service() {
    Plugins::Vexa::VexaMgr* mgr = Plugins::Vexa::VexaMgr::Existing();
    return mgr != nullptr ? mgr->GetCrashMonitoringToolService() : nullptr;
}
}  // namespace

VexaCrashTools::VexaCrashTools()
    : isStandAlone_(engine::Application::platform() == engine::RuntimePlatform::LinuxPlayer) {}

void VexaCrashTools::AddBreadCrumb(const std::string& crumb) {
    if (isStandAlone_) return;
    if (auto service = Service()) service->AddBreadCrumb(crumb);
}

void VexaCrashTools::ClearAllBreadCrumbs() {
    if (isStandAlone_) return;
    if (auto service = Service()) service->ClearAllBreradCrumbs();
}

}  // namespace Zintar
