/*
 * Bridges the SDK's location service and the hub's location events to the game's signals and
 * promises. Show files a promise under the location's name, and Settle later takes it out when the
 * hub reports that name as shown or failed. Both the hub and the service may be absent at first,
 * so Listen and Service can be repeated and pick them up on a later call. The hub callbacks
 * capture this object, which ties their registration to its lifetime.
 */
#include "vexa/ads/VexaLocationManagerProvider.h"

#include "platform/engine/Debug.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Publishing {

using Plugins::Vexa::VexaEventSystem;
using Plugins::Vexa::VexaMgr;

// The callbacks hold a raw pointer to this object, so they must leave the hub before it dies. If
// the hub is already gone there is nothing to remove.
VexaLocationManagerProvider::~VexaLocationManagerProvider() {
    if (!listening_) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->pauseGameMusicEvent.Remove(pauseId_);
        hub->onLocationLoadedEvent.Remove(loadedId_);
        hub->onClosedEvent.Remove(closedId_);
        hub->onShownEvent.Remove(shownId_);
        hub->onShownFailedEvent.Remove(shownFailedId_);
    }
}

void VexaLocationManagerProvider::Inject(ioc::Injector& in) {
    in.Into(crashTools);
    in.Into(pauseGameMusicSignal);
    in.Into(locationLoaded);
    in.Into(locationShownSignal);
    in.Into(locationClosed);
    in.Into(injector);
}

void VexaLocationManagerProvider::PostConstruct() {
    Listen();
    Service();
}

// The bits are tested independently: attributes 3 gives source and music both true, while 2 gives
// music without a source. The success flag comes from the calling event, not from the bits.
LocationResult VexaLocationManagerProvider::ParseVexaAttributes(const std::string& name, bool success,
                                                                std::int64_t attributes) {
    return LocationResult(ApplicationLocation(name), (attributes & 1) != 0, success, (attributes & 2) != 0);
}

void VexaLocationManagerProvider::Listen() {
    if (listening_) return;
    VexaEventSystem* hub = VexaEventSystem::Instance();
    // The flag stays false without a hub, so a later IsReady tries again; once it is set, repeated
    // calls cannot register the callbacks twice.
    if (hub == nullptr) return;
    listening_ = true;
    pauseId_ = hub->pauseGameMusicEvent.Add([this](bool pause) {
        if (pauseGameMusicSignal) pauseGameMusicSignal->Dispatch(pause);
    });
    loadedId_ = hub->onLocationLoadedEvent.Add([this](const std::string& name, std::int64_t attributes) {
        if (locationLoaded)
            locationLoaded->Dispatch(std::make_shared<LocationResult>(ParseVexaAttributes(name, true, attributes)));
    });
    closedId_ = hub->onClosedEvent.Add([this](const std::string& name, std::int64_t attributes) {
        if (locationClosed)
            locationClosed->Dispatch(std::make_shared<LocationResult>(ParseVexaAttributes(name, true, attributes)));
    });
    shownId_ = hub->onShownEvent.Add([this](const std::string& name, std::int64_t attributes) {
        const LocationResult result = ParseVexaAttributes(name, true, attributes);
        // The signal goes out before the promise settles, so signal listeners hear of the location
        // ahead of whoever called Show.
        if (locationShownSignal) locationShownSignal->Dispatch(std::make_shared<LocationResult>(result));
        Settle(name, result);
    });
    // A failed show raises no signal; only the waiting promise learns of it, as a resolved result
    // with success false.
    shownFailedId_ = hub->onShownFailedEvent.Add([this](const std::string& name, std::int64_t attributes) {
        Settle(name, ParseVexaAttributes(name, false, attributes));
    });
}

void VexaLocationManagerProvider::Settle(const std::string& name, const LocationResult& result) {
    auto pending = locationResultPromises_.find(name);
    // The hub may report a location nobody has a request waiting for; that is ignored here.
    if (pending == locationResultPromises_.end()) return;
    promise::Promise<LocationResult> promise = pending->second;
    // Removed first: whoever hears the result may ask for the location again.
    locationResultPromises_.erase(pending);
    promise.Resolve(result);
}

Plugins::Vexa::IVexaLocations* VexaLocationManagerProvider::Service() {
    if (!service_) {
        VexaMgr* mgr = VexaMgr::Existing();
        // The service is kept once found. Until the manager is set up the pointer stays null and
        // each call asks again.
        if (mgr != nullptr && mgr->IsSetUp())
            service_ = std::dynamic_pointer_cast<Plugins::Vexa::IVexaLocations>(mgr->GetLocationManagerService());
    }
    return service_.get();
}

bool VexaLocationManagerProvider::IsReady(const ApplicationLocation& location) {
    Listen();
    auto* service = Service();
    if (service == nullptr) return false;
    service->ReportLocation(location.Name());
    return service->IsLocationReady(location.Name());
}

bool VexaLocationManagerProvider::IsViewVisible() {
    auto* service = Service();
    return service != nullptr && service->IsViewVisible();
}

// Prefers a handle from the injector and tells it its location; without a valid injector or a
// bound handle, the base class supplies one.
std::shared_ptr<IPopupHandle> VexaLocationManagerProvider::Get(const ApplicationLocation& location) {
    std::shared_ptr<IPopupHandle> handle;
    if (injector && injector->IsValid()) handle = injector->GetInstance<IPopupHandle>();
    if (!handle) return ILocationManager::Get(location);
    handle->Location(location);
    return handle;
}

promise::Promise<LocationResult> VexaLocationManagerProvider::Show(const ApplicationLocation& location) {
    const std::string& name = location.Name();
    engine::Debug::Log("VexaLocationManagerProvider.Show for location " + name);
    promise::Promise<LocationResult> request;
    // The refusal uses a new promise, so the request already waiting under this name is untouched.
    if (locationResultPromises_.count(name) != 0) {
        request.Reject(AlreadyRequestedError);
        return request;
    }
    if (!IsReady(location)) {
        request.Reject(NotReadyError + name);
        return request;
    }
    // Filed before the service is asked to show, so a callback arriving during that call already
    // finds the promise.
    locationResultPromises_.emplace(name, request);
    engine::Debug::Log("VexaLocationManagerProvider : attempting to show " + name);
    auto* service = Service();
    service->ReportLocation(name);
    if (crashTools) crashTools->AddBreadCrumb("VEXA.LocationManager.ShowLocation: " + name);
    if (service->Show(name) == 0) {
        engine::Debug::Log(NoSourceError + name);
        // Without this removal the name would stay taken and later requests for it would be
        // refused as already requested.
        locationResultPromises_.erase(name);
        // The request ends as failed before the close is told, so its handle is not left waiting.
        request.Reject(NoSourceError + name);
        if (locationClosed) locationClosed->Dispatch(std::make_shared<LocationResult>(location, false, true, false));
    }
    return request;
}

}  // namespace Zintar::Publishing
