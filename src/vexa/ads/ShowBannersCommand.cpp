/*
 * Reads both conditions before testing them, so the log tells which one held the banners back.
 * Nothing is retained: the command's work is over as soon as Show returns.
 */
#include "vexa/ads/ShowBannersCommand.h"

#include <string>

#include "platform/engine/Debug.h"

namespace Zintar {

void ShowBannersCommand::Inject(ioc::Injector& in) {
    in.Into(billingService);
    in.Into(settingsStateModel);
    in.Into(bannerAds);
}

void ShowBannersCommand::Execute() {
    const bool active = bannerAds->IsActive();
    const bool showingAds = settingsStateModel->ShowingAds();
    engine::Debug::Log(std::string("ShowBannersCommand - Banners Active: ") + (active ? "True" : "False") +
                       " ShowingAds: " + (showingAds ? "True" : "False"));
    if (showingAds && active) bannerAds->Show();
}

}  // namespace Zintar
