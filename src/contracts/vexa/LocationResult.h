#pragma once
// A named SDK content location and the outcome of one of its requests.
#include <memory>
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

class ApplicationLocation {
public:
    ApplicationLocation() = default;
    explicit ApplicationLocation(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::string& ToString() const { return name_; }
    friend bool operator==(const ApplicationLocation&, const ApplicationLocation&) = default;

    // The cross-promotion app shelf.
    static ApplicationLocation MoreApps() { return ApplicationLocation("moreApps"); }
    static ApplicationLocation AppLoaded() { return ApplicationLocation("sessionStart"); }
    static ApplicationLocation Interstitial() { return ApplicationLocation("interstitial"); }

private:
    std::string name_;
};

class LocationResult {
public:
    ApplicationLocation location;
    bool sourceAssigned = false;
    // Loaded, shown or closed normally; false when showing failed.
    bool success = false;
    bool playsMusic = false;

    LocationResult() = default;
    LocationResult(ApplicationLocation location, bool sourceAssigned, bool success, bool playsMusic)
        : location(std::move(location)), sourceAssigned(sourceAssigned), success(success), playsMusic(playsMusic) {}
};

// A signal of one location outcome.
using LocationResultSignal = ioc::Signal<std::shared_ptr<LocationResult>>;

}  // namespace Zintar
