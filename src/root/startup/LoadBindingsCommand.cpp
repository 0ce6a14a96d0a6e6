/*
 * Fills the injection binder in two passes. The first feeds the configured records one by one to a
 * BindingLoader, which reports what it rejected; the second walks a fixed list of interfaces and
 * adds a null implementation where the binder still has nothing. The binder itself is the state
 * that links the passes: the second learns what the first achieved by asking HasBinding. Commands
 * that run later can therefore inject these interfaces without caring whether a real provider was
 * configured.
 */
#include "root/startup/LoadBindingsCommand.h"

#include <nlohmann/json.hpp>

#include "contracts/analytics/NullAnalyticsProvider.h"
#include "foundation/logging/CoreLogger.h"
#include "core/services/NullAppInfoService.h"
#include "platform/engine/OutsideJson.h"
#include "root/startup/FrameworkServiceTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindingLoader.h"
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

namespace Zintar {

namespace {

constexpr const char* kModule = "LoadBindingsCommand";

// Leaves an existing binding alone, which is how a configured provider wins. If a record has bound
// IBillingService, HasBinding is true and NullBillingService is not bound; if that record was
// rejected, the null provider takes the place.
template <class Interface, class Null>
void BindNullIfUnbound(ioc::InjectionBinder& binder) {
    if (binder.HasBinding<Interface>()) return;
    engine::Debug::Log([&] {
        return "LoadBindingsCommand - no provider for " +
               engine::SimpleTypeName(engine::TypeName<Interface>()) +
               " loaded from welk_config json bindings, loading null provider " +
               engine::SimpleTypeName(engine::TypeName<Null>());
    });
    // One shared instance serves both contexts, so main and game code get the same null object.
    binder.Bind<Interface>().template To<Null>().ToSingleton().CrossContext();
}

}  // namespace

void LoadBindingsCommand::Inject(ioc::Injector& in) {
    in.Into(gameDB);
    in.Into(welkConfigModel);
}

void LoadBindingsCommand::Execute() {
    CoreLogger::LogDebug(kModule, "Execute");
    ioc::InjectionBinder& binder = injectionBinder();
    // Must come before the null providers: in the opposite order each listed interface would
    // already be bound when the configured records are read.
    LoadConfiguredBindings(binder);
    BindNullProviders(binder);
}

void LoadBindingsCommand::LoadConfiguredBindings(ioc::InjectionBinder& binder) {
    // The interfaces that rows may name must be known before any row is read.
    FrameworkServiceTypes::Register();
    // One loader serves all records and writes into the binder that the null pass checks
    // afterwards.
    const ioc::BindingLoader loader(binder);
    for (const BindingData& record : welkConfigModel->GetBindings()) {
        // Every row is guarded: whatever one row holds, the others and the
        // null providers still load.
        try {
            // The loader takes JSON text holding a list, so the record is wrapped in an array of
            // one. Three records mean three Load calls, and each result speaks for a single
            // record, which lets the log name the one that failed.
            const nlohmann::json list = nlohmann::json::array({nlohmann::json(record)});
            const ioc::BindingLoadResult result = loader.Load(engine::OutsideJson::Dump(list));
            // No rejection means that the record was accepted; the loop moves on without reaching
            // the failure messages.
            if (result.rejected.empty()) {
                engine::Debug::Log(
                    [&] { return "BindingLoading - Successfully binded: " + record.ToString(); });
                continue;
            }
            for (const ioc::BindingRejection& rejection : result.rejected) {
                engine::Debug::Log(
                    [&] { return "BindingLoading - did not load binding: " + record.ToString(); });
                // The reason is logged as a warning just for rejections that come from the binder;
                // other kinds leave the plain message above.
                if (rejection.kind == ioc::BindingRejection::Kind::Binder) {
                    engine::Debug::LogWarning(rejection.reason);
                }
            }
        } catch (const std::exception& e) {
            // Reached when converting, dumping or loading the record throws a standard exception.
            // It is logged like a rejection and the loop continues with the next record.
            engine::Debug::Log([&] { return "BindingLoading - did not load binding: " + record.ToString(); });
            engine::Debug::LogWarning(e.what());
        }
    }
}

void LoadBindingsCommand::BindNullProviders(ioc::InjectionBinder& binder) {
    // An interface added to the framework needs a line here as well, or injecting it fails when no
    // record binds it.
    BindNullIfUnbound<ILocationManager, NullLocations>(binder);
    BindNullIfUnbound<IVexaCoreInitializer, NullVexaCoreInitializer>(binder);
    BindNullIfUnbound<IVexaCoreServices, NullVexaCoreServices>(binder);
    BindNullIfUnbound<IAppsFlyer, NullVexaAppsFlyer>(binder);
    BindNullIfUnbound<ISocialNetworkService, NullSocialNetworkProvider>(binder);
    BindNullIfUnbound<ISocialService, NullSocialProvider>(binder);
    BindNullIfUnbound<IRewardedAds, NullRewardedAds>(binder);
    BindNullIfUnbound<IBannerAds, NullBannerAds>(binder);
    BindNullIfUnbound<IBillingService, NullBillingService>(binder);
    BindNullIfUnbound<IRateUsService, NullRateUsService>(binder);
    BindNullIfUnbound<IAppInfo, NullAppInfoService>(binder);
    BindNullIfUnbound<IShareService, NullShareServiceProvider>(binder);
    BindNullIfUnbound<INotificationService, NullNotificationService>(binder);
    BindNullIfUnbound<IAnalyticsService, NullAnalyticsProvider>(binder);
    BindNullIfUnbound<ICrashTools, NullVexaCrashTools>(binder);
}

}  // namespace Zintar
