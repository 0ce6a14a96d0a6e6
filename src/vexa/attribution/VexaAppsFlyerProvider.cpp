/*
 * Forwards purchases to the SDK manager's attribution service, looked up on demand and kept in
 * service_.
 */
#include "vexa/attribution/VexaAppsFlyerProvider.h"

#include "vexa/core/VexaMgr.h"

namespace Zintar::Publishing {

void VexaAppsFlyerProvider::PostConstruct() { Service(); }

Plugins::Vexa::IVexaAppsFlyer* VexaAppsFlyerProvider::Service() {
    // A null result is not kept, so calls made before set-up simply retry later.
    if (!service_) {
        Plugins::Vexa::VexaMgr* mgr = Plugins::Vexa::VexaMgr::Existing();
        if (mgr != nullptr && mgr->IsSetUp()) service_ = mgr->GetAppsFlyerService();
    }
    return service_.get();
}

void VexaAppsFlyerProvider::ReportPurchase(const std::string& price, const std::string& currency) {
    // Without a service the purchase is dropped, not queued.
    if (auto* service = Service()) service->ReportPurchase(price, currency);
}

}  // namespace Zintar::Publishing
