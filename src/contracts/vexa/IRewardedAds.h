#pragma once
// Rewarded video ads.
// The start-up only needs the key to exist and a null provider bound to it;
// the operations arrive with the feature that uses them.
namespace Zintar {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
};

}  // namespace Zintar
