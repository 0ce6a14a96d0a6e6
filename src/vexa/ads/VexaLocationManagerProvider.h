#pragma once
// The game's ILocationManager over the SDK's location service and the hub's
// location callbacks. At most one show request waits per location. Every
// request ends once: resolved by the shown (success) or shown-failed
// (failure) callback, or rejected at once when the location already has a
// request waiting, is not ready, or has no source (which also raises
// LocationClosedSignal, success true, no attribute bits). Asking for
// readiness also reports the location to the SDK. Without the SDK's service
// nothing is ready.
#include <map>
#include <memory>
#include <string>

#include "contracts/presentation/SoundSignals.h"
#include "contracts/vexa/ICrashTools.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/PublishingSignals.h"
#include "platform/ioc/IInjector.h"
#include "platform/ioc/InjectionBinder.h"
#include "vexa/ads/IVexaLocations.h"

namespace Zintar::Publishing {

class VexaLocationManagerProvider final : public ILocationManager {
public:
    static constexpr const char* AlreadyRequestedError =
        "VexaLocationManagerProvider.Show : Attempting to show a location that was already requested without result";
    static constexpr const char* NotReadyError = "VexaLocationManagerProvider.Show : location not ready: ";
    static constexpr const char* NoSourceError = "VexaLocationManagerProvider - no source for location:";

    std::shared_ptr<ICrashTools> crashTools;
    std::shared_ptr<PauseGameMusicSignal> pauseGameMusicSignal;
    std::shared_ptr<LocationLoadedSignal> locationLoaded;
    std::shared_ptr<LocationShownSignal> locationShownSignal;
    std::shared_ptr<LocationClosedSignal> locationClosed;
    std::shared_ptr<ioc::IInjector> injector;

    VexaLocationManagerProvider() = default;
    ~VexaLocationManagerProvider() override;
    VexaLocationManagerProvider(const VexaLocationManagerProvider&) = delete;
    VexaLocationManagerProvider& operator=(const VexaLocationManagerProvider&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct();

    bool IsReady(const ApplicationLocation& location) override;
    bool IsViewVisible();
    std::shared_ptr<IPopupHandle> Get(const ApplicationLocation& location) override;
    promise::Promise<LocationResult> Show(const ApplicationLocation& location) override;
    std::shared_ptr<LocationLoadedSignal> locationLoadedSignal() const override { return locationLoaded; }
    std::shared_ptr<LocationClosedSignal> locationClosedSignal() const override { return locationClosed; }

    // Bit 0: a source is assigned; bit 1: the content plays music.
    static LocationResult ParseVexaAttributes(const std::string& name, bool success, std::int64_t attributes);

private:
    Plugins::Vexa::IVexaLocations* Service();
    void Listen();
    void Settle(const std::string& name, const LocationResult& result);

    std::shared_ptr<Plugins::Vexa::IVexaLocations> service_;
    std::map<std::string, promise::Promise<LocationResult>> locationResultPromises_;
    bool listening_ = false;
    std::int64_t pauseId_ = 0, loadedId_ = 0, closedId_ = 0, shownId_ = 0, shownFailedId_ = 0;
};

}  // namespace Zintar::Publishing
