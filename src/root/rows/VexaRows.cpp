// The SDK's rows: the publishing notices (session, ads, banners, interstitials, locations).
#include "root/rows/Rows.h"

#include <string>

#include "core/services/AppLauncherService.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "contracts/vexa/PublishingSignals.h"
#include "vexa/ads/RewardedAdResultHandlerCommand.h"
#include "vexa/ads/ShowAppShelfCommand.h"
#include "vexa/ads/ShowBannersCommand.h"
#include "vexa/ads/ShowInterstitialCommand.h"
#include "vexa/ads/ShowRewardedAdsCommand.h"
#include "vexa/ads/ShowSessionStartCommand.h"
#include "vexa/privacy/VexaAudienceProvider.h"

namespace Zintar::Rows::Vexa {

// Writes the publishing group: session, ad, banner, interstitial and location signals, the
// commands that answer some of them, and two services. Signals are bound first as singletons seen
// by both contexts, and the commands are then attached through this table's own command binder.
// Signals without a command row here are only made available for injection.
void PublishingInterface(RowTable& table) {
    table.Group("BindPublishingInterface");
    // AppLauncherService closes the signal list because it is bound the same way: one shared
    // object under its own class.
    table.Shared<VexaSessionStartSignal, VexaRestartAppSignal, RequestAppShelfSignal, RewardedAdReadySignal,
                 RewardedAdWillShowSignal, RewardedAdClosedSignal, RequestRewardedAdsSignal, RewardedAdResultSignal,
                 BannerAdsShownSignal, BannerAdsHiddenSignal, BannerAdsClosedSignal, BannerAdsWillDisplaySignal,
                 RequestBannersSignal, PauseGameMusicSignal, RequestInterstitialSignal, InterstitialDoneSignal,
                 LocationLoadedSignal, LocationShownSignal, LocationClosedSignal, AppLauncherService>();
    table.Commands<VexaSessionStartSignal>().To<ShowSessionStartCommand>();
    table.Commands<RequestAppShelfSignal>().To<ShowAppShelfCommand>();
    table.Commands<RequestRewardedAdsSignal>().To<ShowRewardedAdsCommand>();
    // The game context replaces this signal instance, so the command never runs there.
    table.Commands<RewardedAdResultSignal>().To<RewardedAdResultHandlerCommand>();
    table.Commands<RequestBannersSignal>().To<ShowBannersCommand>();
    table.Commands<PauseGameMusicSignal>().To<PauseGameMusicCommand>();
    table.Commands<RequestInterstitialSignal>().To<ShowInterstitialCommand>();
    // The provider is reachable through IAudience alone; its class is not a key of this row.
    table.SharedAs<VexaAudienceProvider, IAudience>();
}

}  // namespace Zintar::Rows::Vexa
