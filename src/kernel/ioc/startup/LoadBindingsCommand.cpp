/*
 * Decides which implementation stands behind each framework service. Execute first turns the rows
 * of the configuration model into bindings, one row at a time, and then gives a null
 * implementation to every listed service that is still unbound. Both steps work on the same
 * binder, and the result of the first is seen by the second only through HasBinding. A bad row
 * therefore costs no more than its own binding, and its service falls back to the null class.
 */
#include "kernel/ioc/startup/LoadBindingsCommand.h"

#include <nlohmann/json.hpp>

#include "analytics/interfaces/NullAnalyticsProvider.h"
#include "foundation/logging/CoreLogger.h"
#include "kernel/app/NullAppInfoService.h"
#include "kernel/ioc/startup/FrameworkServiceTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindingLoader.h"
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

constexpr const char* kModule = "LoadBindingsCommand";

template <class Interface, class Null>
void BindNullIfUnbound(ioc::InjectionBinder& binder) {
    // An existing binding wins, whether it came from a configured row or from a table that ran
    // earlier.
    if (binder.HasBinding<Interface>()) return;
    engine::Debug::Log("LoadBindingsCommand - no provider for " + engine::SimpleTypeName(engine::TypeName<Interface>()) +
                       " loaded from welk_config json bindings, loading null provider " +
                       engine::SimpleTypeName(engine::TypeName<Null>()));
    // CrossContext shares the one instance with the game context, which would otherwise not see a
    // binding made in the main context.
    binder.Bind<Interface>().template To<Null>().ToSingleton().CrossContext();
}

}  // namespace

void LoadBindingsCommand::Execute() {
    CoreLogger::LogDebug(kModule, "Execute");
    ioc::InjectionBinder& binder = injectionBinder();
    // The order matters: if the null providers came first, their interfaces would already be bound
    // when the configured rows are loaded.
    LoadConfiguredBindings(binder);
    BindNullProviders(binder);
}

void LoadBindingsCommand::LoadConfiguredBindings(ioc::InjectionBinder& binder) {
    // The interfaces that rows may name must be known before any row is read.
    FrameworkServiceTypes::Register();
    const ioc::BindingLoader loader(binder);
    for (const BindingData& record : welkConfigModel->GetBindings()) {
        // Every row is guarded: whatever one row holds, the others and the
        // null providers still load.
        try {
            // The loader takes the text of a JSON list, so the row is wrapped in an array of one.
            // With three rows of which the second is bad, Load runs three times and the first and
            // third are still bound.
            const nlohmann::json list = nlohmann::json::array({nlohmann::json(record)});
            const ioc::BindingLoadResult result = loader.Load(list.dump());
            // A rejected row is reported in the result and does not throw, so an empty rejection
            // list is the test for success.
            if (result.rejected.empty()) {
                engine::Debug::Log("BindingLoading - Successfully binded: " + record.ToString());
                continue;
            }
            for (const ioc::BindingRejection& rejection : result.rejected) {
                engine::Debug::Log("BindingLoading - did not load binding: " + record.ToString());
                // Only a refusal by the binder has its reason logged as a warning; for the other
                // kinds the log shows just the row.
                if (rejection.kind == ioc::BindingRejection::Kind::Binder) {
                    engine::Debug::LogWarning(rejection.reason);
                }
            }
        } catch (const std::exception& e) {
            // Reached when something throws, for example when dump meets text that is not valid
            // UTF-8. The loop then goes on with the next row.
            engine::Debug::Log("BindingLoading - did not load binding: " + record.ToString());
            engine::Debug::LogWarning(e.what());
        }
    }
}

// Each pair is checked on its own. If the rows bound only IRewardedAds and nothing else was bound
// before, that one is skipped and the other fourteen get their null class.
void LoadBindingsCommand::BindNullProviders(ioc::InjectionBinder& binder) {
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
