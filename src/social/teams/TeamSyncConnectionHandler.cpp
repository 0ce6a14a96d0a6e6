/*
 * Turns a request kind and one shared set of arguments into the matching server request, and hands
 * the base a builder for it. Build and SendRequest both go through BuildTeamRequest, so a preview
 * and a real send follow the same mapping. The caller's arguments are fixed when SendRequest is
 * called, while the player's name, picture and own team id are read from the models whenever the
 * builder runs.
 */
#include "social/teams/TeamSyncConnectionHandler.h"

#include "platform/ioc/InjectionBinder.h"
#include "server/country/RegionalService.h"
#include "social/state/SocialStateModel.h"
#include "social/teams/TeamStateModel.h"

namespace Zintar {

void TeamSyncConnectionHandler::Inject(ioc::Injector& in) {
    ConnectionHandler::Inject(in);
    in.IntoOptional(teamStateModel);
    in.IntoOptional(socialStateModel);
    in.IntoOptional(regionalService);
}

namespace {

using Type = TeamSyncConnectionHandler::TeamRequestType;

ServerRequest BuildTeamRequest(Type type, int score, const TeamData& team, const std::string& name, bool flag,
                               const SocialStateModel* identity, const TeamStateModel* membership) {
    // Both models are optional, and without them the player fields and the team id are sent as
    // empty text.
    const std::string playerName = identity ? identity->GetPlayerName() : std::string();
    const std::string playerImage = identity ? identity->GetProfileImage().value.value_or("") : std::string();
    const std::string country = team.teamInfo ? team.teamInfo->countryId : std::string();
    switch (type) {
        case Type::AddTeam:
            return ServerRequests::AddTeam(playerName, playerImage, team.ToString());
        case Type::JoinTeam:
            return ServerRequests::JoinTeam(team.id, playerName, playerImage);
        case Type::GetTeamsByName:
            return ServerRequests::GetTeamsByName(name);
        case Type::GetTeamLeaderboard:
            return ServerRequests::GetTeamLeaderboard(flag);
        case Type::GetPlayersLeaderboard:
            return ServerRequests::GetPlayersLeaderboard(team.id);
        case Type::GetTop:
            return ServerRequests::GetTop(team.id, country);
        case Type::GetTeam:
            return ServerRequests::GetTeam(team.id);
        case Type::UpdateScore:
            // The id comes from the membership and not from the team argument, so callers may pass
            // an empty TeamData; a team change before a retry is picked up as well.
            return ServerRequests::UpdateScore(membership ? membership->GetTeamId() : std::string(), score);
    }
    // An out-of-range kind cannot be sent; the base answers CantReachServer without a send.
    return ServerRequest{};
}

// The bounds mirror the enum's values 1 to 8. A kind added to the enum needs a wider range here
// besides its cases in the two switches, or SendRequest will not send it.
bool Known(Type type) { return static_cast<int>(type) >= 1 && static_cast<int>(type) <= 8; }

}  // namespace

ServerRequest TeamSyncConnectionHandler::Build(TeamRequestType type, int score, const TeamData& teamData,
                                               const std::string& name, bool flag) const {
    return BuildTeamRequest(type, score, teamData, name, flag, socialStateModel.get(), teamStateModel.get());
}

engine::Routine TeamSyncConnectionHandler::SendRequest(TeamRequestType type, RequestCallback callback, int score,
                                                       TeamData teamData, std::string name, bool flag) {
    // The builder owns copies of the arguments and shares ownership of the two models, so they
    // stay alive while the request waits in the queue or is retried, even if the handler's own
    // pointers change.
    auto build = [type, score, teamData = std::move(teamData), name = std::move(name), flag,
                  identity = socialStateModel, membership = teamStateModel]() -> std::optional<ServerRequest> {
        if (!Known(type)) return std::nullopt;
        return BuildTeamRequest(type, score, teamData, name, flag, identity.get(), membership.get());
    };
    return SendBuiltBy(std::move(build), ToString(type), std::move(callback), true);
}

std::string ToString(TeamSyncConnectionHandler::TeamRequestType type) {
    switch (type) {
        case Type::AddTeam: return "AddTeam";
        case Type::JoinTeam: return "JoinTeam";
        case Type::GetTeamsByName: return "GetTeamsByName";
        case Type::GetTeamLeaderboard: return "GetTeamLeaderboard";
        case Type::GetPlayersLeaderboard: return "GetPlayersLeaderboard";
        case Type::GetTop: return "GetTop";
        case Type::GetTeam: return "GetTeam";
        case Type::UpdateScore: return "UpdateScore";
    }
    // A value outside the enum is logged as its number, for example "9".
    return std::to_string(static_cast<int>(type));
}

}  // namespace Zintar
