#pragma once
// The game's one SQLite database "game.db". The local file lives under the
// persistent data folder; it is installed from the shipped copy on first start
// and rebuilt from it when the shipped schema version is newer, keeping the
// player's data. Every operation opens its own connection under one re-entrant
// lock and closes it again.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/db/Sqlite.h"
#include "platform/secrets/SecretStore.h"

namespace Zintar {

// The two switches of the framework configuration document "database".
struct DatabaseConfig {
    bool forceReset = false;
    bool debugQueries = false;
};

class GameDB final : public IGameDB {
public:
    using DatabaseConfigSource = std::function<DatabaseConfig()>;

    struct Dependencies {
        DatabaseConfigSource databaseConfig;                 // none: ReadDatabaseConfiguration
        std::shared_ptr<secrets::ISecretStore> secretStore;  // none: the data folder's file store
        int busyTimeoutMs = 1000;
    };

    static constexpr const char* dbName_ = "game.db";
    static constexpr const char* configKeyForceReset_ = "forceReset";
    static constexpr const char* configKeyDebugQueries_ = "debugQueries";
    static constexpr const char* sqliteSystemTable_ = "sqlite_master";
    // The sync-info key whose value lives in the secret store, never in the file.
    static constexpr const char* TokenKey = "token";
    static constexpr const char* TokenSecretName = "gameServerToken";

    GameDB();
    // The framework configuration document "database" from the installed
    // configuration source; a missing document or key reads as false.
    static DatabaseConfig ReadDatabaseConfiguration();
    explicit GameDB(Dependencies dependencies);
    ~GameDB() override;

    // --- files and connection ---
    void Terminate() override;
    bool InitDB() override;
    void InitLocalDB() override;
    int CheckDBVersion(const std::string& path);
    // Rebuilds `target` from `source`, carrying over the player's data of `target`.
    // False (logged) leaves `target` exactly as it was.
    bool TableCopyFlow(const std::string& source, const std::string& target);
    void SetupDbConnectionAndStatus();
    void ConnectDB();
    void DisconnectDB();
    // Runs one changing statement, up to three attempts; rows affected, 0 when given up.
    int ExecuteQueryWithLockCheck(const std::string& query, const std::vector<SqlValue>& params = {});
    [[noreturn]] void DownloadDefaultDB();
    void PrintException(const std::exception& e);

    // --- rows ---
    bool RegisterAndInitSharedState(const std::string& tableName) override;
    std::string LoadSyncInfo(const std::string& key) override;
    bool SaveSyncInfo(const std::string& key, const std::string& value) override;
    bool SetStateDataAsOutdated() override;
    bool UpdateState(const std::string& stateId, const std::string& data) override;
    bool SyncState(const std::string& stateId, const std::string& data) override;
    bool InsertState(const std::string& stateId, const std::string& data) override;
    DownloadedRow TakeDownloadedState(const std::string& stateId, const std::string& data) override;
    DownloadedRow TakeDownloadedShared(const std::string& table, const std::string& rowId,
                                       const std::string& data) override;
    // BEGIN IMMEDIATE ... COMMIT on one connection held for the whole of `work`;
    // inside it a failed statement is not retried (a retry reconnects, which
    // would end the transaction) but fails the transaction.
    bool RunInTransaction(const std::function<bool()>& work,
                          std::vector<std::string>* writtenStates = nullptr) override;
    bool SaveConfig(const std::string& configTable, const std::string& configId,
                    const std::string& configData) override;
    bool SaveSharedState(const std::string& shared, const std::string& sharedId,
                         const std::string& sharedData) override;
    using IGameDB::SaveSharedState;
    int SetSyncStatus(SyncStatus oldStatus, SyncStatus newStatus) override;
    SyncUpdates GetOutdatedData() override;
    int SetSyncStatus(const SyncUpdates& batch, SyncStatus oldStatus, SyncStatus newStatus) override;
    int GetOutdatedData(std::map<std::string, std::string>& outdated) override;
    std::vector<std::string> GetAllConfigTableNames() override;

    bool TableExists(const std::string& tableName);
    bool SaveState(const std::string& stateId, const std::string& data, SyncStatus stateSync);
    std::vector<std::string> GetAllStateTableNames();
    std::vector<std::string> GetAllTableNamesWithPostfix(const std::string& postfix);
    // Editor only.
    bool DeleteConfig(const std::string& configTable, const std::string& configId);
    bool DeleteAllConfigs(const std::string& configTable);
    void IncrementLocalDBVersion();

    // --- facts for callers and tests ---
    const std::string& DbFolder() const { return dbFolder; }
    const std::string& DbPath() const { return dbPath; }
    const std::string& DbStreamingAsset() const { return dbStreamingAsset; }
    std::vector<std::string> ListStateTables() const;
    bool DebugQueries() const { return debugQueries_; }
    std::string WorkCopyPath() const;

protected:
    StateRow LoadStateRow(const std::string& stateName) override;
    std::optional<std::vector<std::string>> LoadTableData(const std::string& table, TableKind kind) override;
    bool SaveSharedRecord(const std::string& table, const std::string& id, const std::string& data,
                          SyncStatus flag) override;
    bool DeleteSharedRow(const std::string& table, const std::string& id) override;
    bool ClearSharedTable(const std::string& table) override;

private:
    struct ConnectionSettings {
        std::filesystem::path file;
        int busyTimeoutMs = 0;
        int defaultTimeoutMs = 0;
        std::string ToString() const;
    };
    class Operation;

    // nullopt when the statement was given up after its attempts.
    std::optional<int> ExecuteWithRetry(const std::string& query, const std::vector<SqlValue>& params);
    SqliteConnection& Connection();
    bool TableExistsOn(SqliteConnection& connection, const std::string& tableName);
    void LogException(const std::string& operation, const std::exception& e);
    void LogDebugQuery(int affected, const std::string& query);
    bool InstallShipped(const std::filesystem::path& source, const std::filesystem::path& target);
    void CarryOverPlayerData(SqliteConnection& work);
    void MoveClearTokenToSecretStore();

    Dependencies deps_;
    ConnectionSettings connectionString_;
    std::unique_ptr<SqliteConnection> dbcon_;
    int operationDepth_ = 0;
    // The running transaction: its depth (nested calls join), whether a write
    // inside failed, and the state names written.
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
    std::vector<std::string> transactionWrites_;
    mutable std::recursive_mutex dbAccessLock_;
    std::vector<std::string> listStateTables_;
    std::string dbFolder;
    std::string dbPath;
    std::string dbStreamingAsset;
    bool debugQueries_ = false;
};

}  // namespace Zintar
