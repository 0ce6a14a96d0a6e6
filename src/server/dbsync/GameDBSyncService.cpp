/*
 * Reads and writes one progress number as text in the game database, and answers the sync calls it
 * does not serve with a warning. Both progress methods first pass through HasDatabase, so without
 * a database a read gives 0 and a write does nothing beyond the error log.
 */
#include "server/dbsync/GameDBSyncService.h"

#include <charconv>
#include <string>

#include "platform/engine/Debug.h"

namespace Zintar {

void GameDBSyncService::Inject(ioc::Injector& in) {
    in.Into(gameDB);
}

bool GameDBSyncService::HasDatabase(const char* operation) const {
    if (gameDB) return true;
    engine::Debug::LogError(std::string("GameDBSyncService.") + operation + " - there is no game database");
    return false;
}

int GameDBSyncService::GetMaxProgress() {
    if (!HasDatabase("GetMaxProgress")) return 0;
    const std::string text = gameDB->LoadSyncInfo(MaxProgressKey);
    // Nothing stored is a normal state, so it gives 0 before the parser could report it as a bad
    // number.
    if (text.empty()) return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12a" parses as 12 but stops before the "a", and "3000000000" is a
    // whole number that does not fit an int.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Debug::LogWarning("GameDBSyncService.GetMaxProgress - the stored \"maxProgress\" is not a number: " +
                                  text);
        return 0;
    }
    return value;
}

void GameDBSyncService::ReportMaxProgress(int maxProgress) {
    if (!HasDatabase("ReportMaxProgress")) return;
    if (!gameDB->SaveSyncInfo(MaxProgressKey, std::to_string(maxProgress)))
        engine::Debug::LogError("GameDBSyncService.ReportMaxProgress - could not store \"maxProgress\" " +
                                std::to_string(maxProgress));
}

void GameDBSyncService::SyncData() {
    engine::Debug::LogWarning("GameDBSyncService.SyncData - no model sync runs; the outdated rows wait for it");
}

void GameDBSyncService::GetServerTime() {
    engine::Debug::LogWarning("GameDBSyncService.GetServerTime - no model sync runs; the clock keeps its time");
}

}  // namespace Zintar
