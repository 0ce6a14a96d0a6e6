#pragma once
// Signals between the game and the SDK's ad and location features.
#include <memory>

#include "contracts/economy/GameElementData.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class LocationResult;

struct VexaSessionStartSignal final : ioc::Signal<> {};
struct VexaRestartAppSignal final : ioc::Signal<> {};
struct RequestAppShelfSignal final : ioc::Signal<> {};
// True when a video became ready, false when it became unavailable.
struct RewardedAdReadySignal final : ioc::Signal<bool> {};
struct RewardedAdWillShowSignal final : ioc::Signal<> {};
// True when the reward was earned.
struct RewardedAdClosedSignal final : ioc::Signal<bool> {};
// The reward to grant for a watched video.
struct RequestRewardedAdsSignal final : ioc::Signal<std::shared_ptr<GameElementData>> {};
// Watched, and the reward that was requested.
struct RewardedAdResultSignal final : ioc::Signal<bool, std::shared_ptr<GameElementData>> {};
struct BannerAdsShownSignal final : ioc::Signal<> {};
struct BannerAdsHiddenSignal final : ioc::Signal<> {};
struct BannerAdsClosedSignal final : ioc::Signal<> {};
struct BannerAdsWillDisplaySignal final : ioc::Signal<> {};
struct RequestBannersSignal final : ioc::Signal<> {};
struct RequestInterstitialSignal final : ioc::Signal<> {};
// The interstitial flow ended (shown, closed, skipped or unavailable).
struct InterstitialDoneSignal final : ioc::Signal<std::shared_ptr<LocationResult>> {};
struct LocationLoadedSignal final : ioc::Signal<std::shared_ptr<LocationResult>> {};
struct LocationShownSignal final : ioc::Signal<std::shared_ptr<LocationResult>> {};
struct LocationClosedSignal final : ioc::Signal<std::shared_ptr<LocationResult>> {};

}  // namespace Zintar
