#pragma once
// The commands of the platform games service.
//   SocialServiceAuthenticateCommand (first sign-in result): when signed in,
//     links the account to the server through the social sync (PlayServices
//     on Android, GameCenter elsewhere; not user-started).
//   ShowAchievementsCommand, ShowLeaderboardButtonCommand: open the screens.
#include <memory>
#include <string>

#include "contracts/social/ISocialService.h"
#include "kernel/ioc/GameCommand.h"
#include "social/sync/SocialSync.h"

namespace Zintar {

class SocialServiceAuthenticateCommand final : public GameCommand {
public:
    static constexpr const char* Module = "SocialServiceAuthenticateCommand";

    // The signal's arguments.
    bool success = false;
    std::string socialId;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<SocialSync> socialSync;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

class ShowAchievementsCommand final : public GameCommand {
public:
    std::shared_ptr<ISocialService> socialService;
    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

class ShowLeaderboardButtonCommand final : public GameCommand {
public:
    std::shared_ptr<ISocialService> socialService;
    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
