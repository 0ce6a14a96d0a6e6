#pragma once
// The game's side of one SDK location request: asks the location manager to
// show the location, optionally waits a limited real time for it to load
// (running on while the game is paused), and reports one result per Open
// (shown, or failed) and later the location's close.
#include <functional>
#include <memory>
#include <string>

#include "core/tasks/RoutineRunner.h"
#include "platform/ioc/Signal.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IPopupHandle.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class PopupHandle final : public IPopupHandle {
public:
    std::shared_ptr<ILocationManager> locationManager;
    std::shared_ptr<IRoutineRunner> routineRunner;

    PopupHandle();
    explicit PopupHandle(ApplicationLocation location);
    ~PopupHandle() override;
    PopupHandle(const PopupHandle&) = delete;
    PopupHandle& operator=(const PopupHandle&) = delete;

    void Inject(ioc::Injector& in);

    std::shared_ptr<LocationResultSignal> Result() const { return popupResult_; }
    std::shared_ptr<LocationResultSignal> Closed() override { return popupClosed_; }
    ApplicationLocation Location() const override { return location_; }
    void Location(ApplicationLocation location) override { location_ = std::move(location); }
    std::string Name() const override { return "VexaPopup"; }
    void Open(float timeout) override;
    // The callback hears the first result only.
    void Open(std::function<void(std::shared_ptr<LocationResult>)> resultCallback, float timeout) override;
    bool IsReady() override;

private:
    // Cleared when the handle is gone, so late reports and the wait routine find nothing.
    using Alive = std::shared_ptr<PopupHandle*>;

    void ShowNow();
    void OnLocationShown(const LocationResult& result);
    void OnLocationLoaded(const std::shared_ptr<LocationResult>& result);
    void OnLocationClosed(const std::shared_ptr<LocationResult>& result);
    void ListenLoaded();
    void ListenClosed();
    void StopListeningLoaded();
    void StopListeningClosed();
    void PopupFailed();
    static engine::Routine WaitForLocation(Alive alive, float timeout);

    std::shared_ptr<LocationResultSignal> popupResult_ = std::make_shared<LocationResultSignal>();
    std::shared_ptr<LocationResultSignal> popupClosed_ = std::make_shared<LocationResultSignal>();
    ApplicationLocation location_;
    bool locationLoaded = false;
    bool locationClosed = false;
    Alive alive_ = std::make_shared<PopupHandle*>(this);
    ioc::ListenerId loadedId_{};
    ioc::ListenerId closedId_{};
};

}  // namespace Zintar
