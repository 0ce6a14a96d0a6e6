#pragma once
// The SDK's content locations (interstitials, session start, app shelf).
// The defaults are the null manager's: nothing is ready, a show fails at
// once, and a handle is a NullPopupHandle that reports nothing.
#include <memory>

#include "platform/promise/Promise.h"
#include "contracts/vexa/IPopupHandle.h"
#include "contracts/vexa/LocationResult.h"

namespace Zintar {

struct LocationLoadedSignal;
struct LocationClosedSignal;

class ILocationManager {
public:
    virtual ~ILocationManager() = default;

    // Whether the location has content ready.
    virtual bool IsReady(const ApplicationLocation& location) {
        (void)location;
        return false;
    }
    // Shows the location: fails at once when it is not ready, else settles with the SDK's report.
    virtual promise::Promise<LocationResult> Show(const ApplicationLocation& location) {
        promise::Promise<LocationResult> failed;
        failed.Reject("no location service: " + location.Name() + " cannot be shown");
        return failed;
    }
    // A new handle for one request of the location.
    virtual std::shared_ptr<IPopupHandle> Get(const ApplicationLocation& location) {
        return std::make_shared<NullPopupHandle>(location);
    }
    // Raised when a location finished loading; none where no SDK serves locations.
    virtual std::shared_ptr<LocationLoadedSignal> locationLoadedSignal() const { return nullptr; }
    // Raised when a shown location closed (or had no source); none where no SDK serves locations.
    virtual std::shared_ptr<LocationClosedSignal> locationClosedSignal() const { return nullptr; }
};

}  // namespace Zintar
