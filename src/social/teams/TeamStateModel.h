#pragma once
// The player's team membership: the player-state row "teamState". Every
// change saves the whole row (marked for the next sync).
//
// Rules:
//   - A player has a team when the row's teamInfo.id is not empty; a row
//     that was never written (empty in the shipped file) is an empty
//     membership.
//   - SetState replaces the row, saves it and raises TeamStateUpdatedSignal;
//     SetScore changes and saves only a score greater than the stored one.
//   - After the model sync reloaded the row, TeamStateUpdatedSignal is raised.
#include <memory>
#include <string>

#include "contracts/social/EventSignals.h"
#include "data/models/StateModel.h"
#include "social/teams/TeamRecords.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class TeamStateModel final : public StateModel<TeamStateData> {
public:
    std::shared_ptr<TeamStateUpdatedSignal> teamStateUpdatedSignal;

    TeamStateModel() = default;
    TeamStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> syncStateSignal,
                   std::shared_ptr<TeamStateUpdatedSignal> teamStateUpdatedSignal)
        : StateModel(std::move(gameDB), std::move(syncStateSignal)),
          teamStateUpdatedSignal(std::move(teamStateUpdatedSignal)) {}

    void Inject(ioc::Injector& in);

    bool PlayerHasATeam() const;
    std::string GetTeamId() const;
    std::string GetTeamCountry() const;
    std::string GetTeamName() const;
    int GetScore() const;
    std::string GetPlayerName() const;
    // The row itself (not a copy); an empty membership when none was ever stored.
    TeamStateData& GetState();
    void SetState(TeamStateData row);
    void SetPlayerName(const std::string& name);
    void SetScore(int score);

    void PerformAfterSync() override;

private:
    const TeamInfo& Info() const;
    void Raise();
};

}  // namespace Zintar
