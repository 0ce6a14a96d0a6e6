#pragma once
// Banner ads over an edge of the screen. Visibility follows the SDK's shown
// and hidden reports; Show and Hide only ask, their promises settle on
// those reports. Each default answers as no banner would.
#include "platform/promise/Promise.h"

namespace Zintar {

class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    virtual bool IsShowing() const { return false; }
    // Asks for a banner; the promise settles when one has been shown.
    virtual promise::Promise<void> Show() { return {}; }
    // Hides the banner; the promise settles when it is hidden (callers may
    // ignore it). Without a banner it is resolved at once.
    virtual promise::Promise<void> Hide() {
        promise::Promise<void> hidden;
        hidden.Resolve();
        return hidden;
    }
    virtual bool IsAlignedToTop() const { return false; }
    // In the SDK's units.
    virtual float GetAdHeight() const { return 0.0f; }
    // The banner's height as a fraction of the screen height; 0 without a banner.
    virtual float GetAdHeightInPercentage() const { return 0.0f; }
    // Whether banners are enabled at all.
    virtual bool IsActive() const { return false; }
};

}  // namespace Zintar
