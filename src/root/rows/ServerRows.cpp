// The server's rows: the model-sync notices, the game database, the game clock, the model sync.
#include "root/rows/Rows.h"

#include <string>

#include "data/models/SyncSignals.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/ProgressSignals.h"
#include "contracts/levelflow/MatchSignals.h"
#include "contracts/server/SyncSignals.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ServerTime.h"
#include "social/sync/SocialSync.h"

namespace Zintar::Rows::Server {

void ModelEvents(RowTable& table) {
    table.Group("BindModelEvents");
    table.Shared<ModelSyncStartSignal, ConnectionDisconnectedSignal, ModelSyncCompletedSignal, UpdateItemsSignal,
                 SyncStatesSignal, SyncConfigsSignal, SyncSharedStateSignal, ConnectionAllowUserToSwitchUserSignal>();
    // Its one holder, the social sync, is created by the main context.
    table.Local<ConnectionAllowUserToStartNewGameSignal>();
    table.Shared<UpdateCurrencySignal, InsufficientCurrencySignal, CurrencyIncreasingSignal, CurrencyDecreasingSignal,
                 RankUpSignal, TopScoreSignal, RestrictionsNotMetSignal, FirstWinInLevelSignal,
                 MatchScoreUpdatedSignal>();
}

void ModelSync(RowTable& table, const KernelValues& values) {
    table.Group("BindModelSync");
    table.SharedValue<IGameDB>(values.gameDB, "game database (database-initializer module)");
    table.Shared<ServerTime>();
    // One model sync under its class and every face others hold it by.
    table.SharedAs<ModelSyncService, ISyncService, ModelSyncService, IModelSyncStatus, IConfigUploadService>();
    // The social accounts' links and the friends' scores, on a request layer of its own.
    table.SharedAs<SocialSync, ISocialSync, SocialSync>();
    table.Shared<ServerResponseSignal>();
}

}  // namespace Zintar::Rows::Server
