#pragma once
// What the more-apps button asks of the reachability check.
namespace Zintar {

class IInternetConnection {
public:
    virtual ~IInternetConnection() = default;
    // The last probe's result.
    virtual bool HasInternetConnection() = 0;
};

}  // namespace Zintar
