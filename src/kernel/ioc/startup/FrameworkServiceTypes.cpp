/*
 * Makes the framework's service interfaces and their null implementations known to the engine's
 * type registry, as the contents of one named module. Register hands Fill to the registry, and
 * Fill passes one pair per service through RegisterService, which adds just what is missing. No
 * binding is made here: LoadBindingsCommand calls Register first and binds afterwards.
 */
#include "kernel/ioc/startup/FrameworkServiceTypes.h"

#include "analytics/interfaces/NullAnalyticsProvider.h"
#include "kernel/app/NullAppInfoService.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindableTypes.h"
#include "popups/interfaces/NullRateUsService.h"
#include "social/interfaces/NullSocialNetworkProvider.h"
#include "social/interfaces/NullSocialProvider.h"
#include "vexa/interfaces/NullBannerAds.h"
#include "vexa/interfaces/NullBillingService.h"
#include "vexa/interfaces/NullLocations.h"
#include "vexa/interfaces/NullNotificationService.h"
#include "vexa/interfaces/NullRewardedAds.h"
#include "vexa/interfaces/NullShareServiceProvider.h"
#include "vexa/interfaces/NullVexaAppsFlyer.h"
#include "vexa/interfaces/NullVexaCoreInitializer.h"
#include "vexa/interfaces/NullVexaCoreServices.h"
#include "vexa/interfaces/NullVexaCrashTools.h"

namespace Zintar {

namespace {

// A type another module registered already keeps that registration: a type
// is registered once in the whole program.
template <class Interface, class Null>
void RegisterService(engine::TypeModule& module) {
    // The lookups ask the program-wide registry, not the module being filled, so registrations
    // made by other modules count too.
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    if (registry.Find<Interface>() == nullptr) module.Interface<Interface>();
    // Interface and class are checked separately: when another module has registered just the
    // interface, the null class is still added here.
    if (registry.Find<Null>() == nullptr) REGISTER_BINDABLE(module, Null, Interface);
}

// LoadBindingsCommand::BindNullProviders lists the same pairs. A new service belongs in both
// lists: here so that a configured row can name its interface, there so that it has a fallback.
void Fill(engine::TypeModule& module) {
    RegisterService<ILocationManager, NullLocations>(module);
    RegisterService<IVexaCoreInitializer, NullVexaCoreInitializer>(module);
    RegisterService<IVexaCoreServices, NullVexaCoreServices>(module);
    RegisterService<IAppsFlyer, NullVexaAppsFlyer>(module);
    RegisterService<ISocialNetworkService, NullSocialNetworkProvider>(module);
    RegisterService<ISocialService, NullSocialProvider>(module);
    RegisterService<IRewardedAds, NullRewardedAds>(module);
    RegisterService<IBannerAds, NullBannerAds>(module);
    RegisterService<IBillingService, NullBillingService>(module);
    RegisterService<IRateUsService, NullRateUsService>(module);
    RegisterService<IAppInfo, NullAppInfoService>(module);
    RegisterService<IShareService, NullShareServiceProvider>(module);
    RegisterService<INotificationService, NullNotificationService>(module);
    RegisterService<IAnalyticsService, NullAnalyticsProvider>(module);
    RegisterService<ICrashTools, NullVexaCrashTools>(module);
}

}  // namespace

void FrameworkServiceTypes::Register() { engine::TypeRegistry::Instance().RegisterModule(ModuleName, Fill); }

}  // namespace Zintar
