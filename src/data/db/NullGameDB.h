/*
 * Satisfies the IGameDB interface with fixed answers, so callers can hold a database object where
 * none is configured. The class adds no state, so no call changes what a later one returns and the
 * order of calls does not matter. Just one override touches its arguments: the GetOutdatedData
 * overload that takes a map.
 */
#pragma once
// The database of a set-up without one: reads give nothing, writes report false.
#include "data/db/IGameDB.h"

namespace Zintar {

class NullGameDB final : public IGameDB {
public:
    void Terminate() override {}
    bool InitDB() override { return false; }
    void InitLocalDB() override {}
    bool RegisterAndInitSharedState(const std::string&) override { return false; }
    std::string LoadSyncInfo(const std::string&) override { return {}; }
    bool SaveSyncInfo(const std::string&, const std::string&) override { return false; }
    bool SetStateDataAsOutdated() override { return false; }
    bool UpdateState(const std::string&, const std::string&) override { return false; }
    bool SyncState(const std::string&, const std::string&) override { return false; }
    bool InsertState(const std::string&, const std::string&) override { return false; }
    DownloadedRow TakeDownloadedState(const std::string&, const std::string&) override { return DownloadedRow::Failed; }
    DownloadedRow TakeDownloadedShared(const std::string&, const std::string&, const std::string&) override {
        return DownloadedRow::Failed;
    }
    bool SaveConfig(const std::string&, const std::string&, const std::string&) override { return false; }
    bool SaveSharedState(const std::string&, const std::string&, const std::string&) override { return false; }
    int SetSyncStatus(SyncStatus, SyncStatus) override { return 0; }
    // The batch has three empty maps, so a loop over its states or tables runs zero times.
    SyncUpdates GetOutdatedData() override { return {}; }
    int SetSyncStatus(const SyncUpdates&, SyncStatus, SyncStatus) override { return 0; }
    // Clears the map because the caller may pass one already in use: two entries left from an
    // earlier call come back as none, matching the returned 0.
    int GetOutdatedData(std::map<std::string, std::string>& outdated) override {
        outdated.clear();
        return 0;
    }
    std::vector<std::string> GetAllConfigTableNames() override { return {}; }

protected:
    StateRow LoadStateRow(const std::string&) override { return {RowRead::Missing, {}}; }
    // The optional is engaged and holds an empty list, so a caller that tests it sees a table with
    // no rows, not std::nullopt.
    std::optional<std::vector<std::string>> LoadTableData(const std::string&, TableKind) override {
        return std::vector<std::string>{};
    }
    bool SaveSharedRecord(const std::string&, const std::string&, const std::string&, SyncStatus) override {
        return false;
    }
    bool DeleteSharedRow(const std::string&, const std::string&) override { return false; }
    bool ClearSharedTable(const std::string&) override { return false; }
};

}  // namespace Zintar
