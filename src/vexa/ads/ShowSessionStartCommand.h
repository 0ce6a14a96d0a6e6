#pragma once
// Shows the "sessionStart" location once the SDK is ready (or the first
// scene has loaded), waiting up to "SessionStartTimeOut" real seconds for it
// to load, then asks for banners. Skipped, without banners, when no-ads was
// bought (unless "DisableSessionStartOnNoAds" is false), on the first launch
// when "ShowSessionStartOnFirstSession" is false, and in the editor unless
// the Welk settings ask for it. The command holds itself while it shows.
#include <memory>

#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IPopupHandle.h"
#include "contracts/vexa/PublishingSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "kernel/ioc/GameCommand.h"
#include "presentation/settings/SettingsStateModel.h"

namespace Zintar {

class ShowSessionStartCommand final : public GameCommand {
public:
    static constexpr const char* TimesLaunchedKey = "TimesLaunched";

    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<ILocationManager> locationManager;
    std::shared_ptr<GeneralParameterConfigModel> generalParamtersConfigModel;
    std::shared_ptr<RequestBannersSignal> requestBannersSignal;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void OnLocationResult(const std::shared_ptr<LocationResult>& result);
    void OnClosed();
    void RequestBanners();

    std::shared_ptr<IPopupHandle> popupHandle;
    ioc::ListenerId closedId_{};
    bool ended_ = false;
};

}  // namespace Zintar
