/*
 * Purchase reporting passes three gates in order: debug build, successful Setup, non-null service.
 */
#include "vexa/attribution/AppsFlyerDemoScript.h"

#include "platform/engine/BuildInfo.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

void AppsFlyerDemoScript::OnStart() {
    // Tested before Instance(), so other builds leave the manager untouched here.
    if (!engine::BuildInfo::isDebugBuild()) return;
    VexaMgr& mgr = VexaMgr::Instance();
    if (!mgr.Setup(std::nullopt, std::nullopt)) return;
    if (auto appsFlyer = mgr.GetAppsFlyerService()) appsFlyer->ReportPurchase(Price, Currency);
}

}  // namespace Zintar::Plugins::Vexa
