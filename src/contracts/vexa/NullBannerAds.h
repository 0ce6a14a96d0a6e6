#pragma once
// Bound when the configured service bindings name no provider: banners are
// never active and take no room (height 0), so nothing moves for them; it
// claims to be showing; a Show never settles (no banner will come), a Hide
// is done at once (there is nothing to hide), so no caller waits for ever.
#include "contracts/vexa/IBannerAds.h"

namespace Zintar {

class NullBannerAds final : public IBannerAds {
public:
    bool IsShowing() const override { return true; }
    promise::Promise<void> Show() override { return {}; }
    promise::Promise<void> Hide() override { return IBannerAds::Hide(); }
    bool IsAlignedToTop() const override { return false; }
    float GetAdHeight() const override { return 0.0f; }
    float GetAdHeightInPercentage() const override { return 0.0f; }
    bool IsActive() const override { return false; }
};

}  // namespace Zintar
