#pragma once
// Rewarded video ads: whether a video can be shown now, whether one plays,
// and the show itself. ShowAd's promise settles once per request: true when
// the player earned the reward, false when the video was skipped or never
// started, rejected when the request was refused (a video already playing).
#include "platform/promise/Promise.h"

namespace Zintar {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsAdReady() = 0;
    // Whether a video is on screen now.
    virtual bool IsAdPlaying() { return false; }
    // Without a provider of videos nothing is shown and nothing is earned.
    virtual promise::Promise<bool> ShowAd() {
        promise::Promise<bool> none;
        none.Resolve(false);
        return none;
    }
};

}  // namespace Zintar
