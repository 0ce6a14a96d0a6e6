// The social rows: the social service and network notices, events and teams.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/economy/ProgressSignals.h"
#include "contracts/social/EventSignals.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "social/events/EventSystemService.h"
#include "social/requests/RequestCommands.h"
#include "social/requests/RequestsManager.h"
#include "social/teams/TeamStateModel.h"
#include "social/teams/TeamSyncConnectionHandler.h"
#include "social/teams/TeamSyncService.h"
#include "social/facebook/FacebookCommands.h"
#include "social/games/GamesCommands.h"
#include "social/games/SocialServiceEvents.h"
#include "social/relationships/HandleRelationshipsUpdateCommand.h"

namespace Zintar::Rows::Social {

// Writes the social groups of a binding table: platform games service, social network, timed
// events and teams. Each function sets its group name and then adds rows, mixing shared signals,
// services bound under one or more keys, and commands that run on a signal. A signal that has a
// command here is also bound as a shared singleton earlier in the same function. The functions
// hold no state of their own; everything goes into the table passed in, in the order written.
void SocialService(RowTable& table) {
    table.Group("BindSocialService");
    table.Shared<SocialServiceAuthenticateSignal>();
    // The first sign-in result of the platform games service, as a signal.
    table.Shared<SocialServiceEvents>();
    table.Shared<SocialSyncStartedSignal, SocialSyncCompletedSignal, RequestShowAchievementsSignal,
                 RequestShowLeaderboardSignal, ReportSocialProgressSignal, RelationshipsScoresUpdateSignal,
                 RelationshipsUpdateSignal, RequestReceivedSignal>();
    table.Shared<RequestsManager>();
    // This adds a second row for a signal already bound above. In a "main" table the two ids
    // differ only in their ending: "main.BindSocialService.SocialServiceAuthenticateSignal" and
    // the same text followed by " commands".
    table.Commands<SocialServiceAuthenticateSignal>().To<SocialServiceAuthenticateCommand>();
    table.Commands<RequestShowAchievementsSignal>().To<ShowAchievementsCommand>();
    table.Commands<RequestShowLeaderboardSignal>().To<ShowLeaderboardButtonCommand>();
    table.Commands<RelationshipsUpdateSignal>().To<HandleRelationshipsUpdateCommand>();
    table.Commands<RequestReceivedSignal>().To<OnRequestReceivedCommand>();
}

void SocialNetworkService(RowTable& table) {
    table.Group("BindSocialNetworkService");
    table.Shared<SocialNetworkInitSignal, SocialNetworkLoginCompletedSignal, SocialNetworkPhotoSignal,
                 SocialNetworkAppRequestSignal, SocialNetworkUserNameReadySignal,
                 SocialNetworkServerVerificationCompleteSignal, SocialImageReadySignal, SocialProgressUpdatedSignal,
                 SocialNetworkUserEmailReadySignal>();
    table.Commands<SocialNetworkInitSignal>().To<OnSocialNetworkInitCommand>();
    // The login's result links the Facebook account to the server player.
    table.Commands<SocialNetworkLoginCompletedSignal>().To<SocialNetworkAuthenticateCommand>();
    // Neither InSequence nor Once is called on these command rows, so both options stay false in
    // their records.
    table.Commands<SocialNetworkAppRequestSignal>().To<SocialNetworkAppRequestResultCommand>();
    table.Commands<SocialNetworkServerVerificationCompleteSignal>().To<HandleSocialServerVerificationCompleteCommand>();
    table.Commands<SocialNetworkUserEmailReadySignal>().To<SocialNetworkUserEmailReadyCommand>();
}

void EventSystem(RowTable& table) {
    table.Group("BindEventSystem");
    // Two types in one Shared call give two objects and two rows, unlike the SharedAs call below,
    // which gives one object and one row under three keys.
    table.Shared<EventEndedSignal, EventConcludedSignal>();
    // Also the ticker's and the messages badge's view of the events.
    table.SharedAs<EventSystemService, EventSystemService, IEventSystemService, IEndedEventsCount>();
}

void Teams(RowTable& table) {
    table.Group("BindTeams");
    table.Shared<TeamScoreUpdatedSignal, TeamStateUpdatedSignal>();
    // Only the interface is a key here, so this row does not answer a request for TeamSyncService
    // by class. EventSystemService above lists its own class as a key for that purpose.
    table.SharedAs<TeamSyncService, ITeamSyncService>();
    // Every injection point gets a handler of its own: one request at a time each.
    table.NewPerRequest<TeamSyncConnectionHandler, TeamSyncConnectionHandler>(true);
    table.Shared<TeamStateModel>();
    table.Shared<RankChangedSignal>();
}

}  // namespace Zintar::Rows::Social
