#pragma once
// Sync flags of player-state and shared-state rows, as stored in their sync columns.
#include <map>
#include <string>
#include <vector>

namespace Zintar {

enum class SyncStatus {
    Updated = 0,     // the row equals the server's
    Outdated = 1,    // changed locally, waiting for upload
    InProgress = 2,  // collected into an upload not yet confirmed
    NoChange = 3,    // never written or read
};

// One upload batch: state name -> row JSON text; shared table -> JSON texts of
// its rows, and beside them the rows' ids in the same order (so the batch's own
// rows can be marked once the server has answered for them).
struct SyncUpdates {
    std::map<std::string, std::string> playerData;
    std::map<std::string, std::vector<std::string>> listStateData;
    std::map<std::string, std::vector<std::string>> listStateIds;
};

}  // namespace Zintar
