#pragma once
// The platform game service (sign-in, achievements, leaderboards).
#include <string>

namespace Zintar {

class ISocialService {
public:
    virtual ~ISocialService() = default;
    // Sets up the platform game service; the start-up calls it when social features are allowed.
    virtual void Init() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string SocialId() const = 0;
};

}  // namespace Zintar
