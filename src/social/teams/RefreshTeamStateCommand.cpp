/*
 * Reports the current match score to the player's team and logs the outcome. Execute returns at
 * once, and the promise's handlers write the success or failure line when the answer comes.
 */
#include "social/teams/RefreshTeamStateCommand.h"

#include "levelflow/match/MatchStateModel.h"
#include "social/teams/ITeamSyncService.h"
#include "social/teams/TeamStateModel.h"

namespace Zintar {

void RefreshTeamStateCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(teamSyncService);
    in.Into(teamStateModel);
    in.Into(matchStateModel);
}

void RefreshTeamStateCommand::Execute() {
    auto log = [this](const std::string& line) {
        if (logger) logger->Log(Tag(), line);
    };
    log("RefreshTeamScoreCommand.Execute");
    if (!teamSyncService || !teamStateModel || !matchStateModel || !teamStateModel->PlayerHasATeam()) return;
    const int score = matchStateModel->GetScore();
    if (score <= 0) return;
    // The handlers may run after this command is gone, so they hold the logger and the tag by
    // value instead of reaching through this.
    auto logger = this->logger;
    const std::string tag = Tag();
    teamSyncService->UpdateTeamScore(score)
        .Then([logger, tag](const int& teamScore) {
            if (logger) logger->Log(tag, "Team state score updated successfully :" + std::to_string(teamScore));
        })
        .Catch([logger, tag](const promise::Error&) {
            if (logger) logger->Log(tag, "Team state score update failed");
        });
}

}  // namespace Zintar
