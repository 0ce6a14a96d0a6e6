#pragma once
// The SDK's content locations (interstitials, session start, app shelf).
// The start-up only needs the key to exist and a null provider bound to it;
// the operations arrive with the feature that uses them.
namespace Zintar {

class ILocationManager {
public:
    virtual ~ILocationManager() = default;
};

}  // namespace Zintar
