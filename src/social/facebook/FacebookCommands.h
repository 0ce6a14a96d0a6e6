#pragma once
// The commands bound to the social network's signals.
//   SocialNetworkAuthenticateCommand (login finished): clears
//     "WaitingForSocialLogin"; when logged in, links the Facebook account to
//     the server through the social sync (a user-started link).
//   SocialNetworkUserEmailReadyCommand (e-mail read): stores it in the social state.
//   OnSocialNetworkInitCommand, HandleSocialServerVerificationCompleteCommand:
//     nothing (what the player sees then is the scenes' business).
#include <memory>
#include <string>

#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/SocialNetwork.h"
#include "kernel/ioc/GameCommand.h"
#include "social/state/SocialStateModel.h"
#include "social/sync/SocialSync.h"

namespace Zintar {

class SocialNetworkAuthenticateCommand final : public GameCommand {
public:
    static constexpr const char* Module = "SocialServices";

    // The signal's arguments.
    bool isLoggedIn = false;
    std::string userId;
    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<SocialSync> socialSync;
    std::shared_ptr<SocialStateModel> socialStateModel;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

class SocialNetworkUserEmailReadyCommand final : public GameCommand {
public:
    std::string email;
    std::shared_ptr<SocialStateModel> socialStateModel;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

class OnSocialNetworkInitCommand final : public GameCommand {
public:
    void Execute() override {}
};

class HandleSocialServerVerificationCompleteCommand final : public GameCommand {
public:
    SocialNetwork network = SocialNetwork::NoNetwork;

    void Inject(ioc::Injector& in) override;
    void Execute() override {}
    // "facebook", "Game Center", "Google Play", else "No Network".
    static std::string NetworkName(SocialNetwork network);
};

}  // namespace Zintar
