#pragma once
// The social network where none is configured: never initialised or logged
// in, every text empty; each call writes one debug line under the module
// "NullSocialNetworkProvider" (its name; "RecommendToFriends" for an app
// request) and raises no signal.
#include "contracts/social/ISocialNetworkService.h"

namespace Zintar {

class NullSocialNetworkProvider : public ISocialNetworkService {
public:
    bool IsInitialized() const override { return false; }
    bool IsLoggedIn() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string AppId() const override { return {}; }
    std::string UserToken() const override { return {}; }
    std::string UserName() const override { return {}; }
    std::string Email() const override { return {}; }
    std::string PhotoUrl() const override { return {}; }
    void Init() override;
    void Login() override;
    void Logout() override;
    void GetFriendList() override;
    void Publish() override;
    void RequestPhoto(const std::string& id, int width, int height) override;
    void FacebookNotificationRequest(const std::string& message, const std::string& title, const std::string& data,
                                     const std::vector<std::string>& recipients) override;
    void GetPermissions() override;
    void InviteFriends() override;
};

}  // namespace Zintar
