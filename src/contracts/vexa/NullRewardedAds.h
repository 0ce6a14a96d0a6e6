#pragma once
// Bound when the configured service bindings name no provider: it says a
// video is ready (so every offer of a video shows as it would with one), and
// a request ends at once unwatched, so nothing is ever granted; every request
// gets the same settled promise.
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
