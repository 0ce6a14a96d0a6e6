/*
 * Keeps the player's membership row in memory, saves changes made through its setters and tells
 * listeners about a replaced or reloaded row. The getters cope with an absent row or teamInfo by
 * answering empty values or 0, so callers need no check of their own.
 */
#include "social/teams/TeamStateModel.h"

#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void TeamStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.Into(teamStateUpdatedSignal);
}

const TeamInfo& TeamStateModel::Info() const {
    static const TeamInfo empty;
    return data_ && data_->teamInfo ? *data_->teamInfo : empty;
}

bool TeamStateModel::PlayerHasATeam() const { return !Info().id.empty(); }
std::string TeamStateModel::GetTeamId() const { return Info().id; }
std::string TeamStateModel::GetTeamCountry() const { return Info().countryId; }
std::string TeamStateModel::GetTeamName() const { return Info().name; }
int TeamStateModel::GetScore() const { return data_ ? data_->score : 0; }
std::string TeamStateModel::GetPlayerName() const { return data_ ? data_->playerName : std::string(); }

TeamStateData& TeamStateModel::GetState() {
    // Creates the row on first use, so the reference is valid even before a team is joined.
    // Writing through it neither saves nor raises the signal.
    if (!data_) data_ = TeamStateData{};
    if (!data_->teamInfo) data_->teamInfo = std::make_shared<TeamInfo>();
    return *data_;
}

void TeamStateModel::SetState(TeamStateData row) {
    if (!row.teamInfo) row.teamInfo = std::make_shared<TeamInfo>();
    data_ = std::move(row);
    // A failed save is logged, yet the new row stays in memory and the signal still goes out.
    if (!Save()) logger.LogError(class_, "the team state could not be saved");
    Raise();
}

void TeamStateModel::SetPlayerName(const std::string& name) {
    GetState().playerName = name;
    if (!Save()) logger.LogError(class_, "the team state could not be saved");
}

void TeamStateModel::SetScore(int score) {
    // With 100 stored, 80 and 100 are ignored and 120 is saved; no signal is raised for it.
    if (score <= GetScore()) return;
    GetState().score = score;
    if (!Save()) logger.LogError(class_, "the team state could not be saved");
}

void TeamStateModel::PerformAfterSync() { Raise(); }

void TeamStateModel::Raise() {
    if (teamStateUpdatedSignal) teamStateUpdatedSignal->Dispatch();
}

}  // namespace Zintar
