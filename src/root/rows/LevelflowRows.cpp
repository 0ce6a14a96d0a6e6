// The level flow's rows: the match notices and the match state.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/levelflow/MatchSignals.h"
#include "levelflow/loader/LevelLoaderReloadTargets.h"
#include "levelflow/match/MatchStateModel.h"

namespace Zintar::Rows::Levelflow {

void Match(RowTable& table) {
    table.Group("BindMatch");
    table.Shared<MatchEndSignal, MatchRestoreSignal, MatchStartSignal>();
    table.Shared<MatchStateModel>();
    // The save-game checker's reload peer (its stand-in stays out once this is bound).
    table.SharedAs<LevelLoaderReloadTargets, IProgressReloadTargets>();
}

}  // namespace Zintar::Rows::Levelflow
