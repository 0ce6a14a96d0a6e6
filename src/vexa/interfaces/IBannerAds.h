#pragma once
// Banner ads over an edge of the screen.
// The start-up only needs the key to exist and a null provider bound to it;
// the operations arrive with the feature that uses them.
namespace Zintar {

class IBannerAds {
public:
    virtual ~IBannerAds() = default;
};

}  // namespace Zintar
