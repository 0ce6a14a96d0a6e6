#pragma once
// One player action that moves value (a charge and its grant, a grant and its
// record), written all or nothing. Run writes everything `work` saves in one
// database transaction; when `work` answers false or any write fails nothing
// is kept on file, and every state model whose row was written is reloaded
// from the file (through the state sync signal, as after a sync), so memory
// keeps nothing of it either. Calls inside a running one join it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/models/SyncSignals.h"

namespace Zintar {

class StateTransaction {
public:
    StateTransaction(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> reloadSignal)
        : gameDB_(std::move(gameDB)), reloadSignal_(std::move(reloadSignal)) {}

    // Whether all of it was kept.
    bool Run(const std::function<bool()>& work) const {
        if (!gameDB_) return false;
        std::vector<std::string> written;
        const bool kept = gameDB_->RunInTransaction(work, &written);
        if (!kept && reloadSignal_ && !written.empty()) {
            std::sort(written.begin(), written.end());
            written.erase(std::unique(written.begin(), written.end()), written.end());
            reloadSignal_->Dispatch(written);
        }
        return kept;
    }

private:
    std::shared_ptr<IGameDB> gameDB_;
    std::shared_ptr<SyncStatesSignal> reloadSignal_;
};

}  // namespace Zintar
