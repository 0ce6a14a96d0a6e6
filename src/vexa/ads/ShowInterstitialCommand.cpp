/*
 * Drives one interstitial from request to answer. Execute answers at once when no show is wanted,
 * otherwise it retains the command and opens the location; OnLocationResult then either answers
 * with the failure or pauses the sound and waits for the close, and OnClosed resumes the sound and
 * answers. These paths meet in Done, which sends the signal and lets the command go.
 */
#include "vexa/ads/ShowInterstitialCommand.h"

#include <string>

#include "platform/engine/Application.h"

namespace Zintar {

namespace {
const ApplicationLocation& SceneTransitions() {
    static const ApplicationLocation location("sceneTransitions");
    return location;
}
}  // namespace

void ShowInterstitialCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(settingsStateModel);
    in.Into(locationManager);
    in.Into(soundManager);
    in.Into(interstitialDoneSignal);
}

void ShowInterstitialCommand::Execute() {
    const bool showingAds = settingsStateModel->ShowingAds();
    logger->Log(Tag(), std::string("Attempting to show Interstitial - showingAds: ") + (showingAds ? "True" : "False"));
    if (!showingAds) {
        logger->Log(Tag(), "will not show ad since noAds was bought");
        Done(std::make_shared<LocationResult>());
        return;
    }
    logger->Log(Tag(), "Attempting to show Interstitial");
    if (engine::Application::isEditor()) {
        logger->Log(Tag(), "Interstitials are not shown in the editor - skipping");
        Done(std::make_shared<LocationResult>(ApplicationLocation(), false, true, false));
        return;
    }
    // Retained before Open, since a result may arrive inside that call and Done releases only a
    // retained command.
    Retain();
    popupHandle = locationManager->Get(SceneTransitions());
    std::weak_ptr<ShowInterstitialCommand> weakSelf =
        std::static_pointer_cast<ShowInterstitialCommand>(shared_from_this());
    popupHandle->Open(
        [weakSelf](std::shared_ptr<LocationResult> result) {
            if (auto self = weakSelf.lock()) self->OnLocationResult(result);
        },
        -1);
}

void ShowInterstitialCommand::OnLocationResult(const std::shared_ptr<LocationResult>& result) {
    const bool success = result && result->success;
    logger->Log(Tag(), std::string("OnLocationResult:") + (success ? "True" : "False"));
    if (!success) {
        // A null result is replaced by a failed one for this location, so listeners get an object
        // to read on this path.
        Done(result ? result : std::make_shared<LocationResult>(SceneTransitions(), false, false, false));
        return;
    }
    // Sound is paused only after a successful open, so a failed one leaves the layers untouched.
    soundManager->PauseAllLayers();
    paused_ = true;
    std::weak_ptr<ShowInterstitialCommand> weakSelf =
        std::static_pointer_cast<ShowInterstitialCommand>(shared_from_this());
    closedId_ = popupHandle->Closed()->AddListener([weakSelf](std::shared_ptr<LocationResult> closed) {
        if (auto self = weakSelf.lock()) self->OnClosed(closed);
    });
}

void ShowInterstitialCommand::OnClosed(const std::shared_ptr<LocationResult>& result) {
    popupHandle->Closed()->RemoveListener(closedId_);
    closedId_ = {};
    // Sound resumes before Done dispatches, so listeners of the done signal find the layers
    // running again.
    if (paused_) soundManager->UnPauseAllLayers();
    paused_ = false;
    Done(result);
}

void ShowInterstitialCommand::Done(std::shared_ptr<LocationResult> result) {
    // One answer per request, whatever the handle reports afterwards.
    if (done_) return;
    // Set before the dispatch so that a listener leading back here cannot cause a second answer.
    done_ = true;
    interstitialDoneSignal->Dispatch(std::move(result));
    // The early exits in Execute were not retained and skip the release.
    if (IsRetained() && !IsFinished()) Release();
}

}  // namespace Zintar
