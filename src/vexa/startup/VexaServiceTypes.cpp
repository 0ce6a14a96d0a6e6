#include "vexa/startup/VexaServiceTypes.h"

#include "vexa/attribution/VexaAppsFlyerService.h"
#include "vexa/billing/VexaBillingService.h"
#include "vexa/campaign/VexaInAppPurchase.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/crash/VexaCrashToolService.h"
#include "vexa/extconfig/VexaExternalConfiguration.h"
#include "vexa/lifecycle/VexaAppLifeCycleManager.h"
#include "vexa/privacy/VexaAudience.h"
#include "vexa/privacy/VexaConsent.h"
#include "vexa/rateus/VexaRateUsService.h"
#include "vexa/social/VexaSocialService.h"

namespace Zintar::Plugins::Vexa {

namespace {
template <class T>
void Add(const char* className) {
    VexaServiceRegistry::Register(std::string("Zintar.Plugins.Vexa.") + className,
                                  [](IVexaServiceManager& manager) -> std::shared_ptr<IVexaService> {
                                      return std::make_shared<T>(manager);
                                  });
}
}  // namespace

void VexaServiceTypes::Register() {
    Add<VexaAppLifeCycleManager>("VexaAppLifeCycleManager");
    Add<VexaAudience>("VexaAudience");
    Add<VexaConsent>("VexaConsent");
    Add<VexaInAppPurchase>("VexaInAppPurchase");
    Add<VexaExternalConfiguration>("VexaExternalConfiguration");
    Add<VexaAppsFlyerService>("VexaAppsFlyerService");
    Add<VexaCrashToolService>("VexaCrashToolService");
    Add<VexaBillingService>("VexaBillingService");
    Add<VexaSocialService>("VexaSocialService");
    Add<VexaRateUsService>("VexaRateUsService");
}

}  // namespace Zintar::Plugins::Vexa
