#pragma once
// The attribution service (purchase revenue and named events).
// The start-up only needs the key to exist and a null provider bound to it;
// the operations arrive with the feature that uses them.
namespace Zintar {

class IAppsFlyer {
public:
    virtual ~IAppsFlyer() = default;
};

}  // namespace Zintar
