// The social rows: the social service and network notices, events and teams.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/economy/ProgressSignals.h"
#include "contracts/social/EventSignals.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "social/teams/TeamStateModel.h"
#include "social/teams/TeamSyncConnectionHandler.h"
#include "social/teams/TeamSyncService.h"

namespace Zintar::Rows::Social {

void SocialService(RowTable& table) {
    table.Group("BindSocialService");
    table.Shared<SocialServiceAuthenticateSignal>();
    table.NotYet("SocialServiceEvents");
    table.Shared<SocialSyncStartedSignal, SocialSyncCompletedSignal, RequestShowAchievementsSignal,
                 RequestShowLeaderboardSignal, ReportSocialProgressSignal, RelationshipsScoresUpdateSignal,
                 RelationshipsUpdateSignal, RequestReceivedSignal>();
    table.NotYet("RequestsManager");
    table.NotYet("SocialServiceAuthenticateSignal commands");
    table.NotYet("RequestShowAchievementsSignal commands");
    table.NotYet("RequestShowLeaderboardSignal commands");
    table.NotYet("RelationshipsUpdateSignal commands");
    table.NotYet("RequestReceivedSignal commands");
}

void SocialNetworkService(RowTable& table) {
    table.Group("BindSocialNetworkService");
    table.Shared<SocialNetworkInitSignal, SocialNetworkLoginCompletedSignal, SocialNetworkPhotoSignal,
                 SocialNetworkAppRequestSignal, SocialNetworkUserNameReadySignal,
                 SocialNetworkServerVerificationCompleteSignal, SocialImageReadySignal, SocialProgressUpdatedSignal>();
    table.NotYet("SocialNetworkInitSignal commands");
    table.NotYet("SocialNetworkLoginCompletedSignal commands");
    table.NotYet("SocialNetworkAppRequestSignal commands");
    table.NotYet("SocialNetworkServerVerificationCompleteSignal commands");
    table.NotYet("SocialNetworkUserEmailReadySignal commands");
}

void EventSystem(RowTable& table) {
    table.Group("BindEventSystem");
    table.Shared<EventEndedSignal, EventConcludedSignal>();
    table.NotYet("EventSystemService");
}

void Teams(RowTable& table) {
    table.Group("BindTeams");
    table.Shared<TeamScoreUpdatedSignal, TeamStateUpdatedSignal>();
    table.SharedAs<TeamSyncService, ITeamSyncService>();
    // Every injection point gets a handler of its own: one request at a time each.
    table.NewPerRequest<TeamSyncConnectionHandler, TeamSyncConnectionHandler>(true);
    table.Shared<TeamStateModel>();
    table.Shared<RankChangedSignal>();
}

}  // namespace Zintar::Rows::Social
