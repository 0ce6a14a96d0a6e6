/*
 * Passes three gates, then shows the session-start location and requests banners afterwards. The
 * gates (no-ads, first launch, editor) return before Retain, so they need no release and leave
 * banners alone. Past them, a failed open and the close of a shown location both lead to
 * RequestBanners, which ends the command.
 */
#include "vexa/ads/ShowSessionStartCommand.h"

#include <string>

#include "platform/engine/Application.h"
#include "server/preferences/ZRPreferences.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar {

namespace {
const char* Text(bool value) { return value ? "True" : "False"; }
}  // namespace

void ShowSessionStartCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(settingsStateModel);
    in.Into(locationManager);
    in.Into(generalParamtersConfigModel);
    in.Into(requestBannersSignal);
}

void ShowSessionStartCommand::Execute() {
    logger->Log(Tag(), "ShowSessionStartCommand: Attempting to show start if available");
    const bool disableOnNoAds = generalParamtersConfigModel->GetBool("DisableSessionStartOnNoAds", true);
    // Both conditions must hold to skip: a player who bought no-ads still gets the location when
    // the parameter is false, and one who sees ads passes whatever its value.
    if (!settingsStateModel->ShowingAds() && disableOnNoAds) {
        logger->Log(Tag(), "ShowSessionStartCommand: No ads bought - skip showing session start");
        return;
    }
    const bool onFirstSession = generalParamtersConfigModel->GetBool("ShowSessionStartOnFirstSession", true);
    logger->Log(Tag(), std::string("ShowSessionStartOnFirstSession :") + Text(onFirstSession));
    // A missing count reads as 1, a first launch. With the first-session parameter false, a count
    // of 1 stops below and a count of 2 goes on.
    const int launches = ZRPreferences::GetValue(TimesLaunchedKey, 1);
    logger->Log(Tag(), "App Launch count : " + std::to_string(launches));
    if (launches <= 1 && !onFirstSession) {
        logger->Log(Tag(), "ShowSessionStartCommand: skipping show in first game session");
        return;
    }
    if (engine::Application::isEditor() && !WelkSettingsData::Instance().IsShowingSessionStartInEditor()) {
        logger->Log(Tag(), "ShowSessionStartCommand: session start is not shown in the editor - skipping");
        return;
    }
    // Retained ahead of Open so that a result delivered within the call can still release the
    // command.
    Retain();
    popupHandle = locationManager->Get(ApplicationLocation::AppLoaded());
    // The wait for loading is configurable and falls back to 10 seconds.
    const float timeout = generalParamtersConfigModel->GetFloat("SessionStartTimeOut", 10.0f);
    std::weak_ptr<ShowSessionStartCommand> weakSelf =
        std::static_pointer_cast<ShowSessionStartCommand>(shared_from_this());
    popupHandle->Open(
        [weakSelf](std::shared_ptr<LocationResult> result) {
            if (auto self = weakSelf.lock()) self->OnLocationResult(result);
        },
        timeout);
}

void ShowSessionStartCommand::OnLocationResult(const std::shared_ptr<LocationResult>& result) {
    const bool success = result && result->success;
    logger->Log(Tag(), std::string("ShowSessionStartCommand - result: ") + Text(success));
    if (!success) {
        // A failed or timed-out show must not cost the session its banners, so they are requested
        // here as well.
        RequestBanners();
        return;
    }
    std::weak_ptr<ShowSessionStartCommand> weakSelf =
        std::static_pointer_cast<ShowSessionStartCommand>(shared_from_this());
    closedId_ = popupHandle->Closed()->AddListener([weakSelf](std::shared_ptr<LocationResult>) {
        if (auto self = weakSelf.lock()) self->OnClosed();
    });
}

void ShowSessionStartCommand::OnClosed() {
    // The listener is removed first, so a repeated close signal does not come back here.
    popupHandle->Closed()->RemoveListener(closedId_);
    closedId_ = {};
    logger->Log(Tag(), "ShowSessionStartCommand - SessionStart Location closed");
    RequestBanners();
}

void ShowSessionStartCommand::RequestBanners() {
    if (ended_) return;
    // Marks the end before dispatching: banners are requested once per command, even if a failure
    // and a close were both reported.
    ended_ = true;
    logger->Log(Tag(), "ShowSessionStartCommand - after attempt to show session start, requesting banners to show");
    requestBannersSignal->Dispatch();
    if (IsRetained() && !IsFinished()) Release();
}

}  // namespace Zintar
