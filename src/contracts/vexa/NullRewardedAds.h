#pragma once
// Bound when the configured service bindings name no provider: no video is
// ever ready (so no offer shows a video that could never be watched), and a
// request ends at once unwatched; every request gets the same settled promise.
#include "contracts/vexa/IRewardedAds.h"

namespace Zintar {

class NullRewardedAds final : public IRewardedAds {
public:
    NullRewardedAds() { closed_.Resolve(false); }
    bool IsAdReady() override { return false; }
    bool IsAdPlaying() override { return false; }
    promise::Promise<bool> ShowAd() override { return closed_; }

private:
    promise::Promise<bool> closed_;
};

}  // namespace Zintar
