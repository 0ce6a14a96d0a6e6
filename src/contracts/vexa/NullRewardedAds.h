#pragma once
// Bound when the configured service bindings name no provider: a video is
// always "ready" (so the offers show), but a request ends at once unwatched;
// every request gets the same, already settled promise.
#include "contracts/vexa/IRewardedAds.h"

namespace Zintar {

class NullRewardedAds final : public IRewardedAds {
public:
    NullRewardedAds() { closed_.Resolve(false); }
    bool IsAdReady() override { return true; }
    bool IsAdPlaying() override { return false; }
    promise::Promise<bool> ShowAd() override { return closed_; }

private:
    promise::Promise<bool> closed_;
};

}  // namespace Zintar
