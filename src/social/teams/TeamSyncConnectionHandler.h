#pragma once
// The client of the game server's team API: builds, sends and retries the
// eight team requests over the request layer (headers, request log, status
// classification and the retry rule are the base's), and hands each outcome,
// the result and the answer text, to the caller's callback exactly once.
//
// Rules:
//   - At most MaxRequestRetries (3) sends; NoInternet, CantReachServer and
//     InternalServerError are sent again after RequestFailWaitTime (0.5 s);
//     every other result (BadRequest, NotFound, OkWithErrorInside, ...) is
//     handed over after one send. A third failed send is reported 0.5 s later,
//     with the log line "Failed to perform request 3 times. Canceling request."
//   - Every send builds its URL anew from the state of that moment: the
//     player's name and profile image's value (the social state; empty
//     without one) and, for UpdateScore, the player's team id.
//   - One handler carries one request at a time; requests started while one
//     is under way wait their turn (the base's queue).
#include <memory>
#include <optional>
#include <string>

#include "server/connection/ConnectionHandler.h"
#include "social/teams/TeamRecords.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RegionalService;
class SocialStateModel;
class TeamStateModel;

class TeamSyncConnectionHandler : public ConnectionHandler {
public:
    enum class TeamRequestType : int {
        AddTeam = 1,
        JoinTeam = 2,
        GetTeamsByName = 3,
        GetTeamLeaderboard = 4,
        GetPlayersLeaderboard = 5,
        GetTop = 6,
        GetTeam = 7,
        UpdateScore = 8,
    };

    // Injected (all optional): the membership (the player's team id), the
    // social state (name and picture), and the regional service, held for the
    // team features that ask it.
    std::shared_ptr<TeamStateModel> teamStateModel;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<RegionalService> regionalService;

    void Inject(ioc::Injector& in);

    using ConnectionHandler::SendRequest;
    // `score`: UpdateScore; `teamData`: AddTeam (the body), JoinTeam, GetPlayersLeaderboard,
    // GetTop (its id and its teamInfo.countryId) and GetTeam; `name`: GetTeamsByName (the
    // prefix); `flag`: GetTeamLeaderboard (the server computes rank changes).
    engine::Routine SendRequest(TeamRequestType type, RequestCallback callback, int score, TeamData teamData,
                                std::string name, bool flag);

    // The request one send of that kind would make now.
    ServerRequest Build(TeamRequestType type, int score, const TeamData& teamData, const std::string& name,
                        bool flag) const;
};

// "AddTeam", "JoinTeam", ...
std::string ToString(TeamSyncConnectionHandler::TeamRequestType type);

}  // namespace Zintar
