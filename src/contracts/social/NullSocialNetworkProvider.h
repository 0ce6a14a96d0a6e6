#pragma once
// The social network where none is configured: never logged in; each call
// writes one debug line under the module "NullSocialNetworkProvider".
#include "contracts/social/ISocialNetworkService.h"

namespace Zintar {

class NullSocialNetworkProvider final : public ISocialNetworkService {
public:
    void Init() override;
    bool IsLoggedIn() const override { return false; }
    std::string UserId() const override { return {}; }
    bool IsInitialized() const override { return false; }
    void Login() override;
    void FacebookNotificationRequest(const std::string& message, const std::string& title, const std::string& data,
                                     const std::vector<std::string>& recipients) override;
    void InviteFriends() override;
};

}  // namespace Zintar
