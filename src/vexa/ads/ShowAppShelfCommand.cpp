/*
 * Runs as a chain of callbacks: Execute opens the shelf through a popup handle, OnLocationResult
 * hides showing banners and listens for the close, and OnClosed asks for the banners again. Once
 * the command is retained, both outcomes, a failed open and a close, go through End, which
 * releases it.
 */
#include "vexa/ads/ShowAppShelfCommand.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void ShowAppShelfCommand::Inject(ioc::Injector& in) {
    in.Into(locationManager);
    in.Into(bannerAds);
    in.Into(settingsStateModel);
    in.Into(requestBannersSignal);
}

void ShowAppShelfCommand::Execute() {
    engine::Debug::Log("ShowAppShelfCommand : Attempting to show app shelf");
    const ApplicationLocation moreApps = ApplicationLocation::MoreApps();
    // Asking also reports the location to the SDK.
    if (!locationManager->IsReady(moreApps)) {
        engine::Debug::LogWarning("ShowAppShelfCommand - Will not show app shelf, location not ready");
        return;
    }
    // Comes before Open so that a result reported inside that call already finds the command
    // retained and End can release it.
    Retain();
    popupHandle = locationManager->Get(moreApps);
    // The callback holds the command weakly: it does not prolong its life, and a late result is
    // dropped.
    std::weak_ptr<ShowAppShelfCommand> weakSelf = std::static_pointer_cast<ShowAppShelfCommand>(shared_from_this());
    popupHandle->Open(
        [weakSelf](std::shared_ptr<LocationResult> result) {
            if (auto self = weakSelf.lock()) self->OnLocationResult(result);
        },
        -1);
}

void ShowAppShelfCommand::OnLocationResult(const std::shared_ptr<LocationResult>& result) {
    if (!result || !result->success) {
        End();
        return;
    }
    if (bannerAds->IsShowing()) {
        bannerAds->Hide();
        bannersWereShown = true;
    }
    std::weak_ptr<ShowAppShelfCommand> weakSelf = std::static_pointer_cast<ShowAppShelfCommand>(shared_from_this());
    closedId_ = popupHandle->Closed()->AddListener([weakSelf](std::shared_ptr<LocationResult>) {
        if (auto self = weakSelf.lock()) self->OnClosed();
    });
}

void ShowAppShelfCommand::OnClosed() {
    popupHandle->Closed()->RemoveListener(closedId_);
    closedId_ = {};
    // Banners that were not showing when the shelf opened are not requested.
    if (bannersWereShown) requestBannersSignal->Dispatch();
    End();
}

void ShowAppShelfCommand::End() {
    if (ended_) return;
    ended_ = true;
    if (IsRetained() && !IsFinished()) Release();
}

}  // namespace Zintar
