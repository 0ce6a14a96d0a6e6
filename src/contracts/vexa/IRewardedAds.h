#pragma once
// Rewarded video ads, as far as the game asks them: whether a video can be
// shown now (the revive offer asks).
namespace Zintar {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsAdReady() = 0;
};

}  // namespace Zintar
