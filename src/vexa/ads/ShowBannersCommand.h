#pragma once
// Asks for banners when no-ads was not bought and banners are enabled; it
// does not wait for them to show.
#include <memory>

#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/IBillingService.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/settings/SettingsStateModel.h"

namespace Zintar {

class ShowBannersCommand final : public ioc::Command {
public:
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<IBannerAds> bannerAds;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
