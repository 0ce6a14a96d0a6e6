#pragma once
// Banner ads over an edge of the screen.
// Only the operations that features use so far are declared; each answers
// as no banner would, so a provider written before it existed still builds.
#include "platform/promise/Promise.h"

namespace Zintar {

class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    // Hides the banner; the promise settles when it is hidden (callers may
    // ignore it). Without a banner it is resolved at once.
    virtual promise::Promise<void> Hide() {
        promise::Promise<void> hidden;
        hidden.Resolve();
        return hidden;
    }
};

}  // namespace Zintar
