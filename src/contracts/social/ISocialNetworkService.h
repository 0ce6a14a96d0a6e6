#pragma once
// The social network login (friends, requests, profile pictures).
#include <string>
#include <vector>

namespace Zintar {

class ISocialNetworkService {
public:
    virtual ~ISocialNetworkService() = default;
    virtual void Init() = 0;
    virtual bool IsLoggedIn() const = 0;
    // The social network's user id of the active login; empty when none.
    virtual std::string UserId() const = 0;
    // The SDK is initialised.
    virtual bool IsInitialized() const = 0;
    // Logs in with the read permissions; the outcome comes as SocialNetworkLoginCompletedSignal.
    virtual void Login() = 0;
    // One app request to the recipients' accounts; the outcome comes as SocialNetworkAppRequestSignal.
    virtual void FacebookNotificationRequest(const std::string& message, const std::string& title,
                                             const std::string& data, const std::vector<std::string>& recipients) = 0;
    // Opens the network's invitation dialog.
    virtual void InviteFriends() = 0;
};

}  // namespace Zintar
