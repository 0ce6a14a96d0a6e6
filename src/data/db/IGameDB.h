#pragma once
// The game database as the rest of the game sees it: config rows, player-state
// rows, shared-state rows, their sync flags and the sync bookkeeping. Each row
// holds the JSON text of one record; the typed operations map records by field
// name (nlohmann to_json / from_json found for the record type).
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/db/SyncStatus.h"
#include "data/db/TypeName.h"
#include "platform/engine/OutsideJson.h"

namespace Zintar {

template <class T>
concept JsonRecord = std::default_initializable<T> && requires(const T& record, const nlohmann::json& json) {
    { nlohmann::json(record) } -> std::same_as<nlohmann::json>;
    { json.template get<T>() } -> std::same_as<T>;
};

// A player-state record: one row of `state`, named by its state name.
template <class T>
concept StateRecord = JsonRecord<T> && requires(const T& record) {
    { record.GetStateName() } -> std::convertible_to<std::string>;
};

// A config or shared-state record: one row of its table, keyed by its id.
template <class T>
concept TableRecord = JsonRecord<T> && requires(const T& record) {
    { record.GetTableName() } -> std::convertible_to<std::string>;
    { record.GetId() } -> std::convertible_to<std::string>;
};

// How a single-row read went.
enum class RowRead { Found, Missing, Failed };

// JSON text of a record as stored in its row. Text that is not valid UTF-8 is
// replaced rather than failing the save.
template <class T>
std::string RecordText(const T& record) {
    return nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class IGameDB {
public:
    virtual ~IGameDB() = default;

    // Files and connection.
    virtual void Terminate() = 0;
    // True when the local file is installed (or upgraded) and the connection is set up.
    virtual bool InitDB() = 0;
    virtual void InitLocalDB() = 0;

    virtual bool RegisterAndInitSharedState(const std::string& tableName) = 0;
    virtual std::string LoadSyncInfo(const std::string& key) = 0;
    virtual bool SaveSyncInfo(const std::string& key, const std::string& value) = 0;

    // The row's record; a blank record when the stored data is empty; none when
    // the row is missing or cannot be read (logged).
    template <StateRecord T>
    std::optional<T> LoadState(RowRead* outcome = nullptr);

    virtual bool SetStateDataAsOutdated() = 0;
    virtual bool UpdateState(const std::string& stateId, const std::string& data) = 0;
    virtual bool SyncState(const std::string& stateId, const std::string& data) = 0;
    // Adds the row of a state name that has none yet, marked Outdated; false when
    // the row exists already or the write fails.
    virtual bool InsertState(const std::string& stateId, const std::string& data) = 0;

    // A row from the server's download. A local row that holds a change not yet
    // confirmed uploaded (Outdated or InProgress) is never overwritten by it: it
    // keeps its data and flag and goes with the next upload (KeptLocal). A state
    // the database has no row for, and a shared table it lacks, are skipped.
    enum class DownloadedRow { Written, KeptLocal, Skipped, Failed };
    // Writes the state's data as Updated unless the local row is unsent.
    virtual DownloadedRow TakeDownloadedState(const std::string& stateId, const std::string& data) = 0;
    // Writes the shared row's data (its flag untouched; a new row gets the column
    // default) unless the local row is unsent.
    virtual DownloadedRow TakeDownloadedShared(const std::string& table, const std::string& rowId,
                                               const std::string& data) = 0;

    // All or nothing: runs `work` as one SQLite transaction. What it writes is
    // kept only when `work` answers true and every write inside succeeded;
    // otherwise all of it is rolled back, and false is answered. A call made
    // inside another joins it (its failure fails the outer one). `writtenStates`,
    // when given, receives the state names written or attempted inside, so a
    // caller can reload the models whose memory holds a change that was not kept.
    // A database without transactions runs `work` and answers its result.
    virtual bool RunInTransaction(const std::function<bool()>& work,
                                  std::vector<std::string>* writtenStates = nullptr) {
        if (writtenStates) writtenStates->clear();
        return work();
    }

    template <TableRecord T>
    std::vector<T> LoadConfig();
    virtual bool SaveConfig(const std::string& configTable, const std::string& configId,
                            const std::string& configData) = 0;

    template <TableRecord T>
    std::vector<T> LoadSharedState();
    template <TableRecord T>
    bool UpdateSharedState(const T& shared) {
        return SaveSharedRecord(shared.GetTableName(), shared.GetId(), RecordText(shared), SyncStatus::Outdated);
    }
    template <TableRecord T>
    bool SyncSharedState(const T& shared) {
        return SaveSharedRecord(shared.GetTableName(), shared.GetId(), RecordText(shared), SyncStatus::Updated);
    }
    virtual bool SaveSharedState(const std::string& shared, const std::string& sharedId,
                                 const std::string& sharedData) = 0;

    virtual int SetSyncStatus(SyncStatus oldStatus, SyncStatus newStatus) = 0;
    virtual SyncUpdates GetOutdatedData() = 0;
    // Sets `newStatus` on the rows of `batch` that still hold `oldStatus` and
    // the batch's very text: a row saved again since the batch was taken keeps
    // its new flag. Answers the number of rows changed; -1 when a write failed.
    virtual int SetSyncStatus(const SyncUpdates& batch, SyncStatus oldStatus, SyncStatus newStatus) = 0;
    virtual int GetOutdatedData(std::map<std::string, std::string>& outdated) = 0;

    template <TableRecord T>
    bool DeleteSharedState(const T& shared) {
        return DeleteSharedRow(shared.GetTableName(), shared.GetId());
    }
    template <TableRecord T>
    bool ClearSharedStateData() {
        return ClearSharedTable(T{}.GetTableName());
    }

    virtual std::vector<std::string> GetAllConfigTableNames() = 0;

protected:
    enum class TableKind { Config, Shared };
    struct StateRow {
        RowRead read = RowRead::Failed;
        std::string data;
    };

    // Text-level work behind the typed operations.
    virtual StateRow LoadStateRow(const std::string& stateName) = 0;
    // The data column of every row in table order; none when the table cannot be read.
    virtual std::optional<std::vector<std::string>> LoadTableData(const std::string& table, TableKind kind) = 0;
    virtual bool SaveSharedRecord(const std::string& table, const std::string& id, const std::string& data,
                                  SyncStatus flag) = 0;
    virtual bool DeleteSharedRow(const std::string& table, const std::string& id) = 0;
    virtual bool ClearSharedTable(const std::string& table) = 0;

    static void LogStateMappingFailure(const std::string& stateName, const std::string& message);
    static void LogConfigMappingFailure(const std::string& typeName, const std::string& message);
    static void LogSharedMappingFailure(const std::string& message, const std::string& rowText);
};

template <StateRecord T>
std::optional<T> IGameDB::LoadState(RowRead* outcome) {
    const std::string name = T{}.GetStateName();
    StateRow row = LoadStateRow(name);
    if (outcome) *outcome = row.read;
    if (row.read != RowRead::Found) return std::nullopt;
    try {
        return engine::OutsideJson::Parse(row.data.empty() ? std::string("{}") : row.data).template get<T>();
    } catch (const std::exception& e) {
        LogStateMappingFailure(name, e.what());
        if (outcome) *outcome = RowRead::Failed;
        return std::nullopt;
    }
}

template <TableRecord T>
std::vector<T> IGameDB::LoadConfig() {
    auto texts = LoadTableData(T{}.GetTableName(), TableKind::Config);
    if (!texts) return {};
    std::vector<T> configs;
    configs.reserve(texts->size());
    try {
        // Each row maps on its own, so no row's text can spill into another's;
        // one row that does not map still empties the whole result.
        for (const auto& text : *texts) configs.push_back(engine::OutsideJson::Parse(text).template get<T>());
    } catch (const std::exception& e) {
        LogConfigMappingFailure(PlainTypeName<T>(), e.what());
        return {};
    }
    return configs;
}

template <TableRecord T>
std::vector<T> IGameDB::LoadSharedState() {
    auto texts = LoadTableData(T{}.GetTableName(), TableKind::Shared);
    if (!texts) return {};
    std::vector<T> items;
    items.reserve(texts->size());
    for (const auto& text : *texts) {
        try {
            items.push_back(engine::OutsideJson::Parse(text).template get<T>());
        } catch (const std::exception& e) {
            LogSharedMappingFailure(e.what(), text);
        }
    }
    return items;
}

}  // namespace Zintar
