#pragma once
// The game's IRewardedAds over the SDK's rewarded-ads service ("VexaRewardedAds",
// taken from the SDK manager once it is set up) and the hub's rewarded-ad
// events. Requests made before a video closes share one promise, settled by
// the hub's closed-with-result event (true: reward earned). A request while
// a video plays is refused on its own (its promise rejected, the playing
// video's untouched); a show the SDK does not start ends the waiting
// requests at once, unwatched. Without the service nothing is ready and a
// request ends unwatched.
#include <memory>

#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "platform/ioc/InjectionBinder.h"
#include "vexa/ads/IVexaRewardedAds.h"

namespace Zintar::Publishing {

class VexaRewardedAdsProvider final : public IRewardedAds {
public:
    static constexpr const char* PlayingError = "Attempted to show a rewarded video while a video is playing";

    std::shared_ptr<RewardedAdReadySignal> rewardedAdReadySignal;
    std::shared_ptr<RewardedAdWillShowSignal> rewardedAdWillShowSignal;
    std::shared_ptr<RewardedAdClosedSignal> rewardedAdClosedSignal;

    VexaRewardedAdsProvider() = default;
    ~VexaRewardedAdsProvider() override;
    VexaRewardedAdsProvider(const VexaRewardedAdsProvider&) = delete;
    VexaRewardedAdsProvider& operator=(const VexaRewardedAdsProvider&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct();

    promise::Promise<bool> ShowAd() override;
    bool IsAdReady() override;
    bool IsAdPlaying() override;

private:
    Plugins::Vexa::IVexaRewardedAds* Service();
    // Subscribes to the hub once it exists.
    void Listen();
    void OnClosed(bool earned);
    void Settle(bool earned);

    std::shared_ptr<Plugins::Vexa::IVexaRewardedAds> service_;
    promise::Promise<bool> adClosedPromise_;
    bool listening_ = false;
    std::int64_t readyId_ = 0, notReadyId_ = 0, willShowId_ = 0, closedId_ = 0;
};

}  // namespace Zintar::Publishing
