// The level flow's rows: the match notices and the match state.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/levelflow/MatchSignals.h"
#include "levelflow/match/MatchStateModel.h"

namespace Zintar::Rows::Levelflow {

void Match(RowTable& table) {
    table.Group("BindMatch");
    table.Shared<MatchEndSignal, MatchRestoreSignal, MatchStartSignal>();
    table.Shared<MatchStateModel>();
}

}  // namespace Zintar::Rows::Levelflow
