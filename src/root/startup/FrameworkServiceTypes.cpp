/*
 * Registers the service interfaces, their null implementations and a set of real providers with
 * the engine's type registry, so that they can be found there as types. Register hands the fill
 * function to the registry under this module's name. The fill function first goes through the
 * interface and null pairs, then adds the real providers for ten of those interfaces. Before each
 * registration it looks the type up in the one program-wide registry and skips it if it is already
 * there.
 */
#include "root/startup/FrameworkServiceTypes.h"

#include "contracts/analytics/NullAnalyticsProvider.h"
#include "core/services/NullAppInfoService.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindableTypes.h"
#include "contracts/popups/NullRateUsService.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "contracts/social/NullSocialProvider.h"
#include "contracts/vexa/NullBannerAds.h"
#include "contracts/vexa/NullBillingService.h"
#include "contracts/vexa/NullLocations.h"
#include "contracts/vexa/NullNotificationService.h"
#include "contracts/vexa/NullRewardedAds.h"
#include "contracts/vexa/NullShareServiceProvider.h"
#include "contracts/vexa/NullVexaAppsFlyer.h"
#include "contracts/vexa/NullVexaCoreInitializer.h"
#include "contracts/vexa/NullVexaCoreServices.h"
#include "contracts/vexa/NullVexaCrashTools.h"
#include "vexa/ads/VexaBannerAdsProvider.h"
#include "vexa/ads/VexaLocationManagerProvider.h"
#include "vexa/ads/VexaRewardedAdsProvider.h"
#include "vexa/attribution/VexaAppsFlyerProvider.h"
#include "vexa/billing/EngineIAPProvider.h"
#include "social/facebook/FacebookService.h"
#include "social/games/SocialService.h"
#include "vexa/startup/VexaCoreInitializer.h"
#include "vexa/share/ShareService.h"
#include "vexa/startup/VexaCoreServices.h"

namespace Zintar {

namespace {

// A type another module registered already keeps that registration: a type
// is registered once in the whole program.
template <class Interface, class Null>
void RegisterService(engine::TypeModule& module) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // The interface and its null class are checked separately, because another module may have
    // registered just one of them. If IAppInfo is already known but NullAppInfoService is not,
    // only the null class is added here.
    if (registry.Find<Interface>() == nullptr) module.Interface<Interface>();
    if (registry.Find<Null>() == nullptr) REGISTER_BINDABLE(module, Null, Interface);
}

void Fill(engine::TypeModule& module) {
    // Each line pairs an interface with its null class. A new service needs its line here even if
    // it also has a real provider, since the provider checks below register only the class and not
    // its interface.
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
    // The SDK's real providers, which the "Bindings" row names.
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // Each provider names the interface it stands for, one already covered by the pairs above. The
    // rate-us, app info, notification, analytics and crash tools services get no real provider in
    // this function.
    if (registry.Find<VexaCoreInitializer>() == nullptr) REGISTER_BINDABLE(module, VexaCoreInitializer, IVexaCoreInitializer);
    if (registry.Find<VexaCoreServices>() == nullptr) REGISTER_BINDABLE(module, VexaCoreServices, IVexaCoreServices);
    if (registry.Find<Publishing::VexaAppsFlyerProvider>() == nullptr) {
        REGISTER_BINDABLE(module, Publishing::VexaAppsFlyerProvider, IAppsFlyer);
    }
    if (registry.Find<EngineIAPProvider>() == nullptr) REGISTER_BINDABLE(module, EngineIAPProvider, IBillingService);
    if (registry.Find<ShareService>() == nullptr) REGISTER_BINDABLE(module, ShareService, IShareService);
    if (registry.Find<FacebookService>() == nullptr) REGISTER_BINDABLE(module, FacebookService, ISocialNetworkService);
    if (registry.Find<SocialService>() == nullptr) REGISTER_BINDABLE(module, SocialService, ISocialService);
    if (registry.Find<Publishing::VexaRewardedAdsProvider>() == nullptr) {
        REGISTER_BINDABLE(module, Publishing::VexaRewardedAdsProvider, IRewardedAds);
    }
    if (registry.Find<Publishing::VexaLocationManagerProvider>() == nullptr) {
        REGISTER_BINDABLE(module, Publishing::VexaLocationManagerProvider, ILocationManager);
    }
    if (registry.Find<Publishing::VexaBannerAdsProvider>() == nullptr) {
        REGISTER_BINDABLE(module, Publishing::VexaBannerAdsProvider, IBannerAds);
    }
}

}  // namespace

// Fill is passed as a function, not called here; the registry supplies the module object that it
// writes into.
void FrameworkServiceTypes::Register() { engine::TypeRegistry::Instance().RegisterModule(ModuleName, Fill); }

}  // namespace Zintar
