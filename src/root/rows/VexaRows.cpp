// The SDK's rows: the publishing notices (session, ads, banners, interstitials, locations).
#include "root/rows/Rows.h"

#include <string>

#include "core/services/AppLauncherService.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "contracts/vexa/PublishingSignals.h"
#include "vexa/ads/ShowRewardedAdsCommand.h"
#include "vexa/privacy/VexaAudienceProvider.h"

namespace Zintar::Rows::Vexa {

void PublishingInterface(RowTable& table) {
    table.Group("BindPublishingInterface");
    table.Shared<VexaSessionStartSignal, VexaRestartAppSignal, RequestAppShelfSignal, RewardedAdReadySignal,
                 RewardedAdWillShowSignal, RewardedAdClosedSignal, RequestRewardedAdsSignal, RewardedAdResultSignal,
                 BannerAdsShownSignal, BannerAdsHiddenSignal, BannerAdsClosedSignal, BannerAdsWillDisplaySignal,
                 RequestBannersSignal, PauseGameMusicSignal, RequestInterstitialSignal, InterstitialDoneSignal,
                 LocationLoadedSignal, LocationShownSignal, LocationClosedSignal, AppLauncherService>();
    table.NotYet("VexaSessionStartSignal commands");
    table.NotYet("RequestAppShelfSignal commands");
    table.Commands<RequestRewardedAdsSignal>().To<ShowRewardedAdsCommand>();
    table.NotYet("RewardedAdResultSignal commands");
    table.NotYet("RequestBannersSignal commands");
    table.Commands<PauseGameMusicSignal>().To<PauseGameMusicCommand>();
    table.NotYet("RequestInterstitialSignal commands");
    table.SharedAs<VexaAudienceProvider, IAudience>();
}

}  // namespace Zintar::Rows::Vexa
