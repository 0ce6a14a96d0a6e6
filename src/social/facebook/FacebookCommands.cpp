/*
 * Carries the social network's results into the game's state. Inject fills each command with the
 * signal's arguments and the services it needs, and must run before Execute.
 */
#include "social/facebook/FacebookCommands.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

void SocialNetworkAuthenticateCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(isLoggedIn);
    in.Into(userId);
    in.Into(socialNetworkService);
    in.Into(socialSync);
    in.Into(socialStateModel);
}

void SocialNetworkAuthenticateCommand::Execute() {
    CoreLogger::LogDebug(Module, std::string("Execute IsLoggedIn ") + (isLoggedIn ? "True" : "False"));
    // Cleared before the login test, so a cancelled login or a logout, which both arrive with
    // false, also ends the waiting.
    socialStateModel->WaitingForSocialLogin(false);
    if (!isLoggedIn) return;
    SocialConnectData data;
    data.network = SocialNetwork::Facebook;
    // FacebookService reads the profile before it raises the login signal, so these getters
    // already hold what that answer brought; a field the answer lacked keeps its earlier value.
    data.email = socialNetworkService->Email();
    data.photoUrl = socialNetworkService->PhotoUrl();
    data.userName = socialNetworkService->UserName();
    data.userId = socialNetworkService->UserId();
    data.userToken = socialNetworkService->UserToken();
    data.initiatedByUser = true;
    socialSync->ConnectToNetwork(std::move(data));
}

void SocialNetworkUserEmailReadyCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(email);
    in.Into(socialStateModel);
}

void SocialNetworkUserEmailReadyCommand::Execute() { socialStateModel->SetEmail(email); }

void HandleSocialServerVerificationCompleteCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(network);
}

std::string HandleSocialServerVerificationCompleteCommand::NetworkName(SocialNetwork network) {
    switch (network) {
        case SocialNetwork::Facebook: return "facebook";
        case SocialNetwork::GameCenter: return "Game Center";
        case SocialNetwork::PlayServices: return "Google Play";
        // Covers NoNetwork and whatever other value has no case above.
        default: return "No Network";
    }
}

}  // namespace Zintar
