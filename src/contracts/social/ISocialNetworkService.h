#pragma once
// The social network login (the Facebook service): log in with read
// permissions, the player's profile, pictures, app requests (invitations,
// gifts, asks for lives) and app invites. Results leave it as the signals of
// SocialNetworkSignals.h.
#include <string>
#include <vector>

namespace Zintar {

class ISocialNetworkService {
public:
    virtual ~ISocialNetworkService() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // The current access token's user id; empty when there is no token.
    virtual std::string UserId() const = 0;
    virtual std::string AppId() const = 0;
    // The current access token's token string (a secret, never logged); empty without a token.
    virtual std::string UserToken() const = 0;
    // Read by the profile request; empty until read.
    virtual std::string UserName() const = 0;
    virtual std::string Email() const = 0;
    virtual std::string PhotoUrl() const = 0;
    virtual void Init() = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    // Not supported: throws std::logic_error.
    virtual void GetFriendList() = 0;
    // Not supported: throws std::logic_error.
    virtual void Publish() = 0;
    virtual void RequestPhoto(const std::string& id, int width, int height) = 0;
    virtual void FacebookNotificationRequest(const std::string& message, const std::string& title,
                                             const std::string& data, const std::vector<std::string>& recipients) = 0;
    virtual void GetPermissions() = 0;
    virtual void InviteFriends() = 0;
};

}  // namespace Zintar
