#pragma once
// Opens the "moreApps" app shelf when it is ready now (no-ads does not stop
// it). Banners showing are hidden while the shelf is open and asked for
// again when it closes. The command holds itself until the shelf's request
// has ended: a failed open, or the shelf's close.
#include <memory>

#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IPopupHandle.h"
#include "contracts/vexa/PublishingSignals.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/settings/SettingsStateModel.h"

namespace Zintar {

class ShowAppShelfCommand final : public ioc::Command {
public:
    std::shared_ptr<ILocationManager> locationManager;
    std::shared_ptr<IBannerAds> bannerAds;
    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<RequestBannersSignal> requestBannersSignal;

    void Inject(ioc::Injector& in);
    void Execute() override;

private:
    void OnLocationResult(const std::shared_ptr<LocationResult>& result);
    void OnClosed();
    void End();

    std::shared_ptr<IPopupHandle> popupHandle;
    bool bannersWereShown = false;
    ioc::ListenerId closedId_{};
    bool ended_ = false;
};

}  // namespace Zintar
