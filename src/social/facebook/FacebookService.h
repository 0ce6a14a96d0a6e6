#pragma once
// The game's social network service over the Facebook SDK (platform/social):
// it logs the player in with the read permissions public_profile, email and
// user_friends, reads the name, e-mail and picture through Graph requests,
// sends app requests and opens app invites. Results leave it as signals; the
// login result's command hands the account to the social sync.
//
// Rules:
// - Login and Logout refuse (logged errors, no signal) until the SDK is
//   initialised; Logout without a user warns and raises nothing.
// - A login sets the preference "WaitingForSocialLogin" at its start; the
//   login command clears it once the result is handled.
// - A login that yields a user reads the profile ("/me?fields=id,name,email,
//   picture") before it finishes; whatever the answer (unparsable, fields
//   missing: the old values stay), it finishes with
//   SocialNetworkLoginCompletedSignal(logged in, user id). A cancelled or
//   failed login finishes with (false, "").
// - The raw login result and the access token are never logged (the picture
//   request's path carries the token and is not logged either).
// - App request results: an error "Notification failed", a "cancelled" key
//   "Notification canceled" (even beside "request"), "did_complete" or
//   "request" "Notification sent", else "Notification not sent".
// - UserId, UserToken and the flags always read the SDK's current state.
#include <memory>
#include <string>
#include <vector>

#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "core/tasks/IRoutineFactory.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "platform/engine/Routine.h"
#include "platform/social/FacebookSdk.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class FacebookService final : public ISocialNetworkService, public std::enable_shared_from_this<FacebookService> {
public:
    static constexpr const char* Module = "FacebookService";
    static constexpr const char* ProfilePath = "/me?fields=id,name,email,picture";
    static constexpr const char* InviteAppUrlParameter = "FacebookInviteAppURL";
    static constexpr const char* InviteImageUrlParameter = "FacebookInviteImageURL";
    static const std::vector<std::string>& ReadPermissions();

    // Injected (the parameters model and the routine factory are optional).
    std::shared_ptr<SocialNetworkInitSignal> socialNetworkInitSignal;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> loginCompletedSignal;
    std::shared_ptr<SocialNetworkUserNameReadySignal> userNameReadySignal;
    std::shared_ptr<SocialNetworkUserEmailReadySignal> userEmailReadySignal;
    std::shared_ptr<SocialNetworkPhotoSignal> photoSignal;
    std::shared_ptr<SocialNetworkAppRequestSignal> appRequestSignal;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<IRoutineFactory> routineFactory;

    void Inject(ioc::Injector& in);

    bool IsInitialized() const override;
    bool IsLoggedIn() const override;
    std::string UserId() const override;
    std::string AppId() const override;
    std::string UserToken() const override;
    std::string UserName() const override { return userName_; }
    std::string Email() const override { return email_; }
    std::string PhotoUrl() const override { return photoUrl_; }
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

    // Available, not used by the game's flows.
    void RequestUserName();
    void RequestEmail();
    // Logs which read permissions the token lacks and asks for them.
    void PermissionCheck();

    // The picture's Graph path; `type` is left out when empty.
    static std::string PicturePath(const std::string& id, int width, int height, const std::string& type,
                                   const std::string& accessToken);

private:
    void RequestUserDetails();
    void ReadProfile(const social::GraphResult& result);
    void FinishLogin();
    static engine::Routine DownloadPicture(std::shared_ptr<FacebookService> self, std::string id, std::string url);

    std::string userName_;
    std::string email_;
    std::string photoUrl_;
};

}  // namespace Zintar
