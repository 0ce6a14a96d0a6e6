/*
 * Links a signed-in player to the social sync and opens the platform's achievements and
 * leaderboard screens. Each command works through services that Inject must fill before Execute
 * runs, and the screen commands pass straight on to the games service.
 */
#include "social/games/GamesCommands.h"

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Application.h"

namespace Zintar {

void SocialServiceAuthenticateCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(success);
    in.Into(socialId);
    in.Into(socialService);
    in.Into(socialSync);
}

// The sign-in state and the id are read from the service when the command runs, so the data sent
// reflects that moment.
void SocialServiceAuthenticateCommand::Execute() {
    const bool signedIn = socialService->IsAuthenticated();
    const std::string id = socialService->SocialId();
    CoreLogger::LogDebug(Module, std::string("Execute IsAuthenticated:") + (signedIn ? "True" : "False") +
                                     " SocialId:" + id);
    // A failed first sign-in also leads here; it leaves a log line and no link.
    if (!signedIn) return;
    SocialConnectData data;
    data.userId = id;
    data.network = engine::Application::platform() == engine::RuntimePlatform::Android ? SocialNetwork::PlayServices
                                                                                        : SocialNetwork::GameCenter;
    data.initiatedByUser = false;
    // The data is moved into the call, so it must not be read afterwards.
    socialSync->ConnectToNetwork(std::move(data));
}

void ShowAchievementsCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(socialService);
}

void ShowAchievementsCommand::Execute() {
    CoreLogger::LogDebug("AchievementsButtonCommand", "Execute");
    socialService->ShowAchievements();
}

void ShowLeaderboardButtonCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(socialService);
}

void ShowLeaderboardButtonCommand::Execute() {
    CoreLogger::LogDebug("ShowLeaderboardCommand", "Execute");
    socialService->ShowLeaderboard();
}

}  // namespace Zintar
