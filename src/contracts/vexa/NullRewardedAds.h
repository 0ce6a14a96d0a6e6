#pragma once
// Bound when the configured service bindings name no provider: no video is
// ever ready.
#include "contracts/vexa/IRewardedAds.h"

namespace Zintar {

class NullRewardedAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return false; }
};

}  // namespace Zintar
