#pragma once
// The social network login (friends, requests, profile pictures).
#include <string>

namespace Zintar {

class ISocialNetworkService {
public:
    virtual ~ISocialNetworkService() = default;
    virtual void Init() = 0;
    virtual bool IsLoggedIn() const = 0;
    // The social network's user id of the active login; empty when none.
    virtual std::string UserId() const = 0;
};

}  // namespace Zintar
