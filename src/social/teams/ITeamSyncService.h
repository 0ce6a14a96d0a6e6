#pragma once
// The game-side team API: every request operation answers a promise that is
// settled once, resolved with the answer's record on Ok and rejected
// otherwise (TeamSyncService says with which message).
#include <memory>
#include <vector>

#include "economy/catalogue/RankChange.h"
#include "foundation/tree/DateTime.h"
#include "levelflow/realtime/RealtimeMessages.h"
#include "platform/promise/Promise.h"
#include "social/teams/TeamRecords.h"

namespace Zintar {

class ITeamSyncService {
public:
    virtual ~ITeamSyncService() = default;
    virtual promise::Promise<std::vector<TeamData>> GetTeamsByName(const std::string& namePrefix) = 0;
    virtual promise::Promise<std::vector<TeamData>> GetTopTeams(bool calcRankChanges) = 0;
    virtual promise::Promise<std::vector<TeamStateData>> GetTeamTopPlayers() = 0;
    virtual promise::Promise<RankChange> CheckRankChanges() = 0;
    virtual promise::Promise<TopData> RefreshTopIds() = 0;
    virtual promise::Promise<TeamStateData> JoinTeam(const std::string& teamId) = 0;
    virtual promise::Promise<TeamData> GetTeamData(const std::string& teamId) = 0;
    virtual promise::Promise<int> UpdateTeamScore(int scoreToAdd) = 0;
    virtual Data::TimeSpan TimeUntilNextTeamScoreReset() = 0;
};

}  // namespace Zintar
