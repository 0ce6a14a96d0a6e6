#pragma once
// The team API over three request handlers of its own, so that a request on
// one never touches the state of a request on another: `connectionHandler`
// (GetTeamsByName, GetTeamTopPlayers, RefreshTopIds, JoinTeam),
// `notificationConnectionHandler` (GetTeamData) and `topTeamsConnectionHandler`
// (GetTopTeams, UpdateTeamScore). Operations that share a handler queue on it.
//
// Rules:
//   - Each answer is logged as "Handle<Word>Response (result=<name>)\nresponse=<text>"
//     (tag "TeamSyncService"); on Ok the answer is read and resolves the promise,
//     otherwise the promise is rejected with the answer text. An Ok answer that
//     is not the expected record rejects with a message saying so.
//   - GetTopTeams and RefreshTopIds ask the player's country code first (logged
//     as "CountryCode :<code>"); when the lookup fails they send nothing and
//     reject with its error.
//   - RefreshTopIds and UpdateTeamScore refuse at once, without a request, when
//     the player has no team; JoinTeam with an empty id joins team "0".
//   - JoinTeam's answer becomes the membership (TeamStateModel.SetState).
//   - A new team score (GetTeamData, UpdateTeamScore) is stored as the preference
//     "TeamScore" and then raised with TeamScoreUpdatedSignal. GetTeamData rejects
//     a failed request with the stored team score as text, not the answer.
//   - CheckRankChanges answers a promise that is never settled: no rank rule is
//     defined, and RankChangedSignal is never raised.
//   - The daily reset is the general parameter "TeamsResetTime" (hh:mm:ss, UTC;
//     default and unreadable text: 00:00:00).
#include <memory>
#include <string>

#include "contracts/social/EventSignals.h"
#include "core/tasks/RoutineRunner.h"
#include "social/teams/ITeamSyncService.h"
#include "social/teams/TeamSyncConnectionHandler.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class GeneralParameterConfigModel;
class PlayerInfoService;
class RegionalService;
class ServerTime;
class TeamStateModel;

class TeamSyncService final : public ITeamSyncService {
public:
    static constexpr const char* Tag = "TeamSyncService";
    static constexpr const char* TeamScoreKey = "TeamScore";
    static constexpr const char* NoTeamScoreUpdate = "Error : Attempted to update team score before a team was joined";
    static constexpr const char* NoTeamTopIds = "Error : Attempted to refresh the top ids before a team was joined";

    // The answer of UpdateScore.
    struct TeamScore {
        int score = 0;
    };

    std::shared_ptr<TeamStateModel> teamStateModel;
    std::shared_ptr<TeamSyncConnectionHandler> connectionHandler;
    std::shared_ptr<TeamSyncConnectionHandler> notificationConnectionHandler;
    std::shared_ptr<TeamSyncConnectionHandler> topTeamsConnectionHandler;
    std::shared_ptr<IRoutineRunner> routineRunner;
    std::shared_ptr<RegionalService> regionalService;
    std::shared_ptr<PlayerInfoService> playerInfoService;  // held, not read
    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<RankChangedSignal> rankChangedSignal;  // held, never raised
    std::shared_ptr<TeamScoreUpdatedSignal> teamScoreUpdatedSignal;

    void Inject(ioc::Injector& in);
    // Reads the reset time.
    void PostConstruct();

    promise::Promise<std::vector<TeamData>> GetTeamsByName(const std::string& namePrefix) override;
    promise::Promise<std::vector<TeamData>> GetTopTeams(bool calcRankChanges) override;
    promise::Promise<std::vector<TeamStateData>> GetTeamTopPlayers() override;
    promise::Promise<RankChange> CheckRankChanges() override;
    promise::Promise<TopData> RefreshTopIds() override;
    promise::Promise<TeamStateData> JoinTeam(const std::string& teamId) override;
    promise::Promise<TeamData> GetTeamData(const std::string& teamId) override;
    promise::Promise<int> UpdateTeamScore(int scoreToAdd) override;
    Data::TimeSpan TimeUntilNextTeamScoreReset() override;

    const std::string& ResetTime() const { return resetTime_; }

private:
    void NewTeamScore(int score);

    std::string resetTime_ = "00:00:00";
};

}  // namespace Zintar
