#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "vexa/interfaces/IRewardedAds.h"

namespace Zintar {

class NullRewardedAds final : public IRewardedAds {};

}  // namespace Zintar
