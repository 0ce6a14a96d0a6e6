#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "contracts/vexa/IBannerAds.h"

namespace Zintar {

class NullBannerAds final : public IBannerAds {};

}  // namespace Zintar
