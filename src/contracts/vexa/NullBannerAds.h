#pragma once
// Bound when the configured service bindings name no provider: banners are
// never active and take no room (height 0), so nothing moves for them; it
// claims to be showing. No banner is ever shown or hidden, so the promises
// of Show and Hide never settle; callers gate on IsActive (false) and
// never wait on them.
#include "contracts/vexa/IBannerAds.h"

namespace Zintar {

class NullBannerAds final : public IBannerAds {
public:
    bool IsShowing() const override { return true; }
    promise::Promise<void> Show() override { return {}; }
    promise::Promise<void> Hide() override { return {}; }
    bool IsAlignedToTop() const override { return false; }
    float GetAdHeight() const override { return 0.0f; }
    float GetAdHeightInPercentage() const override { return 0.0f; }
    bool IsActive() const override { return false; }
};

}  // namespace Zintar
