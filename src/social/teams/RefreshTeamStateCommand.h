#pragma once
// Adds the current match's score to the player's team: logs
// "RefreshTeamScoreCommand.Execute"; when the player has a team and the
// local player's match score is above 0, asks UpdateTeamScore with it and
// logs "Team state score updated successfully :" + the new team score, or
// "Team state score update failed". No signal is bound to it in this game.
#include <memory>

#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class ITeamSyncService;
class MatchStateModel;
class TeamStateModel;

class RefreshTeamStateCommand final : public GameCommand {
public:
    std::shared_ptr<ITeamSyncService> teamSyncService;
    std::shared_ptr<TeamStateModel> teamStateModel;
    std::shared_ptr<MatchStateModel> matchStateModel;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
