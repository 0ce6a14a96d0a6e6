#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "contracts/vexa/IRewardedAds.h"

namespace Zintar {

class NullRewardedAds final : public IRewardedAds {};

}  // namespace Zintar
