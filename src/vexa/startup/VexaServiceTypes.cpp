/*
 * Fills the service registry with one factory for each class listed in Register. Each Add call
 * pairs a class name with a type fixed at compile time, so a service can later be built from its
 * name alone once a manager is supplied. No service is constructed here.
 */
#include "vexa/startup/VexaServiceTypes.h"

#include "vexa/analytics/VexaAnalyticsService.h"
#include "vexa/attribution/VexaAppsFlyerService.h"
#include "vexa/billing/VexaBillingService.h"
#include "vexa/campaign/VexaInAppPurchase.h"
#include "vexa/campaign/VexaNativeCampaign.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/crash/VexaCrashToolService.h"
#include "vexa/extconfig/VexaExternalConfiguration.h"
#include "vexa/lifecycle/VexaAppLifeCycleManager.h"
#include "vexa/monetization/VexaAdServices.h"
#include "vexa/privacy/VexaAudience.h"
#include "vexa/privacy/VexaConsent.h"
#include "vexa/rateus/VexaRateUsService.h"
#include "vexa/share/VexaShareService.h"
#include "vexa/social/VexaSocialService.h"

namespace Zintar::Plugins::Vexa {

namespace {
template <class T>
void Add(const char* className) {
    // The name is written by hand and is not derived from T, so the two must be kept in step:
    // Add<VexaConsent>("VexaConsent") registers "Zintar.Plugins.Vexa.VexaConsent". A misspelt name
    // still compiles.
    VexaServiceRegistry::Register(std::string("Zintar.Plugins.Vexa.") + className,
                                  [](IVexaServiceManager& manager) -> std::shared_ptr<IVexaService> {
                                      // T must be constructible from the manager reference and
                                      // convertible to IVexaService. The lambda captures nothing,
                                      // so className need not outlive the call.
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
    Add<VexaShareService>("VexaShareService");
    Add<VexaNativeCampaign>("VexaNativeCampaign");
    Add<VexaSocialService>("VexaSocialService");
    Add<VexaRateUsService>("VexaRateUsService");
    Add<VexaAnalyticsService>("VexaAnalyticsService");
    Add<VexaLocationManagerService>("VexaLocationManagerService");
    Add<VexaRewardedAds>("VexaRewardedAds");
    Add<VexaBannersService>("VexaBannersService");
}

}  // namespace Zintar::Plugins::Vexa
