#pragma once
// The sync service's bookkeeping that needs no server: the furthest level is
// kept as the sync information "maxProgress" of the game database, where the
// model sync reads it for its next request. Uploads and server-time requests
// need the model sync itself; here they are only logged as not served.
#include <memory>

#include "data/db/IGameDB.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/server/ISyncService.h"

namespace Zintar {

class GameDBSyncService final : public ISyncService {
public:
    static constexpr const char* MaxProgressKey = "maxProgress";

    // Injected.
    std::shared_ptr<IGameDB> gameDB;

    GameDBSyncService() = default;
    explicit GameDBSyncService(std::shared_ptr<IGameDB> gameDB) : gameDB(std::move(gameDB)) {}

    void Inject(ioc::Injector& in);

    // The stored number; 0 when none is stored or the text is not a 32-bit
    // decimal number (the latter with a warning).
    int GetMaxProgress() override;
    // Stores the number as decimal text; a refused write is logged as an error.
    void ReportMaxProgress(int maxProgress) override;
    // Logged with a warning: there is no server connection to upload or ask through.
    void SyncData() override;
    void GetServerTime() override;

private:
    bool HasDatabase(const char* operation) const;
};

}  // namespace Zintar
