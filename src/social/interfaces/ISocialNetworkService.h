#pragma once
// The social network login (friends, requests, profile pictures).
namespace Zintar {

class ISocialNetworkService {
public:
    virtual ~ISocialNetworkService() = default;
    virtual void Init() = 0;
    virtual bool IsLoggedIn() const = 0;
};

}  // namespace Zintar
