// The level flow's rows: the match notices.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/levelflow/MatchSignals.h"

namespace Zintar::Rows::Levelflow {

void Match(RowTable& table) {
    table.Group("BindMatch");
    table.Shared<MatchEndSignal, MatchRestoreSignal, MatchStartSignal>();
    table.NotYet("MatchStateModel");
}

}  // namespace Zintar::Rows::Levelflow
