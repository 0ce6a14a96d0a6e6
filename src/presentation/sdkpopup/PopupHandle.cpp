/*
 * Shows one SDK location, either at once when it is ready or after its loaded signal arrives
 * within the timeout, and dispatches the outcome on popupResult_. Open chooses the path: ShowNow
 * reports through the promise of Show, while the waiting path is a race between the loaded
 * listener and the WaitForLocation routine, settled by locationLoaded. Listeners, promise
 * callbacks and the routine hold the shared alive_ cell instead of the handle itself. Inject has
 * to run before Open, which otherwise reports a failure.
 */
#include "presentation/sdkpopup/PopupHandle.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/vexa/PublishingSignals.h"

namespace Zintar {

PopupHandle::PopupHandle() = default;

PopupHandle::PopupHandle(ApplicationLocation location) : location_(std::move(location)) {}

PopupHandle::~PopupHandle() {
    *alive_ = nullptr;
    StopListeningLoaded();
    StopListeningClosed();
}

void PopupHandle::Inject(ioc::Injector& in) {
    in.Into(locationManager);
    in.Into(routineRunner);
}

bool PopupHandle::IsReady() { return locationManager && locationManager->IsReady(location_); }

void PopupHandle::Open(std::function<void(std::shared_ptr<LocationResult>)> resultCallback, float timeout) {
    // Added before opening, because the failure paths of Open dispatch before it returns and a
    // later listener would miss that result.
    if (resultCallback) popupResult_->AddOnce(std::move(resultCallback));
    Open(timeout);
}

void PopupHandle::Open(float timeout) {
    // A timeout of 0 or less means no waiting: Open(0) on an unready location fails at once,
    // Open(5) gives it up to five seconds.
    const bool immediate = timeout <= 0;
    engine::Debug::Log([&] {
        return "PopupHandle.Open for location: " + location_.Name() +
               " Is Immediate Request:" + (immediate ? "True" : "False");
    });
    // IsReady is also false without a manager, so this case is caught first; the code below
    // dereferences the manager unchecked.
    if (!locationManager) {
        engine::Debug::LogError("PopupHandle.Open for location: " + location_.Name() + " - no location manager");
        PopupFailed();
        return;
    }
    const bool ready = IsReady();
    if (immediate && !ready) {
        engine::Debug::Log([&] {
            return "PopupHandle.Open for location: " + location_.Name() + " - Location is not ready";
        });
        PopupFailed();
        return;
    }
    // The close listener comes first, so a show that fails at once can drop it again.
    ListenClosed();
    if (ready) {
        ShowNow();
        return;
    }
    if (!routineRunner) {
        engine::Debug::LogError("PopupHandle.Open for location: " + location_.Name() + " - no routine runner to wait");
        // The close listener is already attached at this point and has to go, as nothing will be
        // shown.
        StopListeningClosed();
        PopupFailed();
        return;
    }
    // Listening starts before the routine, so the wait never runs without its loaded listener
    // having been requested.
    ListenLoaded();
    routineRunner->StartRoutine(WaitForLocation(alive_, timeout));
}

void PopupHandle::ShowNow() {
    // The callbacks capture a copy of the cell, which keeps the cell alive but not the handle,
    // since the promise may settle after the handle is destroyed.
    Alive alive = alive_;
    locationManager->Show(location_)
        .Then([alive](const LocationResult& result) {
            if (PopupHandle* self = *alive) self->OnLocationShown(result);
        })
        .Catch([alive](const promise::Error& error) {
            engine::Debug::Log([&] { return "PopupHandle opening failed:" + error.Message(); });
            // A caller waiting for the result must not wait for ever.
            if (PopupHandle* self = *alive) {
                self->StopListeningClosed();
                self->PopupFailed();
            }
        });
}

void PopupHandle::OnLocationShown(const LocationResult& result) {
    popupResult_->Dispatch(std::make_shared<LocationResult>(result));
}

void PopupHandle::OnLocationLoaded(const std::shared_ptr<LocationResult>& result) {
    // A null result or the load of another location leaves the wait running.
    if (!result || !(result->location == location_)) return;
    engine::Debug::Log([&] {
        return "PopupHandle for location: " + location_.Name() +
               " - Location was loaded - Attempting to show it";
    });
    StopListeningLoaded();
    // Ends the wait: with a timeout of 5 and a load after 2 seconds, the routine sees the flag
    // when it next resumes and returns without reporting a failure.
    locationLoaded = true;
    locationManager->Show(location_);
    popupResult_->Dispatch(result);
}

void PopupHandle::OnLocationClosed(const std::shared_ptr<LocationResult>& result) {
    StopListeningLoaded();
    StopListeningClosed();
    if (!result || !(result->location == location_)) return;
    locationClosed = true;
    popupClosed_->Dispatch(result);
}

void PopupHandle::ListenLoaded() {
    auto signal = locationManager->locationLoadedSignal();
    // A set id means a listener is already attached, so opening again does not add a second one.
    if (!signal || loadedId_) return;
    Alive alive = alive_;
    loadedId_ = signal->AddListener([alive](std::shared_ptr<LocationResult> result) {
        if (PopupHandle* self = *alive) self->OnLocationLoaded(result);
    });
}

void PopupHandle::ListenClosed() {
    auto signal = locationManager->locationClosedSignal();
    if (!signal || closedId_) return;
    Alive alive = alive_;
    closedId_ = signal->AddListener([alive](std::shared_ptr<LocationResult> result) {
        if (PopupHandle* self = *alive) self->OnLocationClosed(result);
    });
}

void PopupHandle::StopListeningLoaded() {
    if (!loadedId_) return;
    if (locationManager)
        if (auto signal = locationManager->locationLoadedSignal()) signal->RemoveListener(loadedId_);
    // Clearing the id turns a repeated stop into a no-op and lets a later Open listen again.
    loadedId_ = {};
}

void PopupHandle::StopListeningClosed() {
    if (!closedId_) return;
    if (locationManager)
        if (auto signal = locationManager->locationClosedSignal()) signal->RemoveListener(closedId_);
    closedId_ = {};
}

void PopupHandle::PopupFailed() {
    if (popupResult_) popupResult_->Dispatch(std::make_shared<LocationResult>(location_, false, false, false));
}

// Static and given the cell by value, so the suspended routine never depends on a live handle.
// With a start at 100.0 and a timeout of 2.5 it waits while the clock is below 102.5.
engine::Routine PopupHandle::WaitForLocation(Alive alive, float timeout) {
    const double start = engine::Time::realtimeAsDouble();
    while (engine::Time::realtimeAsDouble() < start + timeout) {
        // Read anew on each pass, because the handle may be destroyed while the routine is
        // suspended at the yield.
        PopupHandle* self = *alive;
        if (self == nullptr || self->locationLoaded) co_return;
        co_yield nullptr;
    }
    // The load may have arrived during the last yield, just before the time ran out; the flag is
    // checked again so that no failure follows a success.
    if (PopupHandle* self = *alive; self && !self->locationLoaded) {
        self->StopListeningLoaded();
        self->PopupFailed();
    }
}

}  // namespace Zintar
