/*
 * Keeps the game's SQLite database: it installs the shipped file or merges the player's older file
 * into a copy of it, then serves reads and writes of player state, shared state tables, config
 * tables and sync values. InitDB, or InitLocalDB in the editor, has to run first, because it sets
 * the path and connection settings that later operations open. An Operation object takes the
 * recursive lock and opens dbcon_; most writes then go through ExecuteWithRetry, which reports a
 * failed statement as an empty optional. RunInTransaction groups such writes and shares its depth,
 * failure mark and list of written states with them. Rows carry a sync flag: GetOutdatedData hands
 * out Outdated rows and marks them InProgress, and SetSyncStatus moves the flag on for the same
 * batch.
 */
#include "data/db/GameDB.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "data/db/AssetUtils.h"
#include "data/db/TypeName.h"
#include "foundation/debug/Debugger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"

namespace Zintar {

namespace fs = std::filesystem;
using engine::Debug;

namespace {
// Counts the first try as well, so a statement runs at most three times. The final error message
// in ExecuteWithRetry spells the number out as text and has to change together with this value.
constexpr int kMaxAttempts = 3;
constexpr int kDefaultStatementTimeoutMs = 1000;
constexpr const char* kWorkCopyName = "tempDBCopy.db";
// Keys whose values describe the shipped config tables, so the shipped file's win.
constexpr const char* kShippedSyncKeys[] = {"lastConfigUpdate", "configVersion"};

// The result is what is stored in the sync columns, so the numeric values of SyncStatus are part
// of the file format: renumbering the enum would change the meaning of rows already saved on
// devices.
std::int64_t Flag(SyncStatus status) { return static_cast<std::int64_t>(status); }

// A file system error, such as a folder that may not be searched, reads as "not there" instead of
// throwing. A folder at the path counts as existing, which is why InitDB calls MoveAsideIfNotAFile
// before it relies on this for the local file.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The file, its journal, WAL and shared-memory files, and the super-journals
// ("<name>-mj<hex>") a commit across attached files leaves when it is cut short.
void RemoveWithSidecars(const fs::path& file) {
    // Errors are dropped on purpose in the removals: most of these files are normally absent, and
    // removing a missing file is no failure.
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
    const std::string superJournal = file.filename().string() + "-mj";
    // Names are gathered first and removed after the loop, because whether a directory iterator
    // notices files deleted while it runs is unspecified. The test rfind(prefix, 0) == 0 means
    // "starts with": for tempDBCopy.db it takes tempDBCopy.db-mj1A2B and leaves tempDBCopy.db.bak
    // alone.
    std::vector<fs::path> found;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(superJournal, 0) == 0) found.push_back(it->path());
    for (const auto& path : found) fs::remove(path, ec);
}

// Something that is not a file where a database file should be (a folder, a
// socket) is kept under another name so the shipped file can take its place.
bool MoveAsideIfNotAFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // True means InitDB may go on. A free path and a regular file need no move, and a status that
    // cannot be read is let through too. fs::status follows links, so a link to a regular file
    // counts as a file.
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) return true;
    fs::path aside = path.string() + ".notafile";
    // Looks for a free name so that an item kept earlier is not replaced: game.db.notafile, then
    // game.db.notafile2, game.db.notafile3 and so on. symlink_status does not follow links, so
    // even a link that leads nowhere counts as a taken name.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = path.string() + ".notafile" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        Debug::LogError("GameDB - " + path.string() + " is not a file and cannot be moved aside: " + ec.message());
        return false;
    }
    Debug::LogError("GameDB - " + path.string() + " is not a file; kept as " + aside.string() +
                    ", the shipped DB is installed in its place");
    return true;
}

// True when files can be made in the folder (made first when missing).
bool WritableFolder(const fs::path& folder, std::string& why) {
    std::error_code ec;
    // The return value is no use as a test, since it is false when the folder already exists; only
    // the error code tells a failure.
    fs::create_directories(folder, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // Creating an entry in a folder takes both write and search permission, so both are asked for.
    // errno has to be read right after the call, before another library call can change it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// Flushes a closed file's bytes to storage before it is renamed into place.
bool SyncFile(const fs::path& file) {
    // A read-only descriptor is enough for fsync, which flushes the file's data whoever wrote it.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // close stands first in the condition so that it runs even when fsync failed. With the
    // operands swapped, a failed flush would skip close and leak the descriptor.
    return (::close(fd) == 0) && ok;
}

std::vector<std::string> Columns(SqliteConnection& connection, const std::string& schema, const std::string& table) {
    // The table function takes the table as its first argument and the schema as its second, the
    // reverse of this helper's parameters, hence the swapped order in BindAll. An unknown table
    // gives an empty list and no error.
    SqliteStatement statement(connection, "SELECT name FROM pragma_table_info(?1, ?2)");
    statement.BindAll({table, schema});
    std::vector<std::string> columns;
    while (statement.Step()) columns.push_back(statement.ColumnText(0));
    return columns;
}

std::vector<std::string> Tables(SqliteConnection& connection, const std::string& schema) {
    // A schema name cannot be a bound parameter, so it is quoted into the text. SQLite reads the
    // file only when a statement needs it, so this query is also what exposes a file that is not a
    // database; InstallShipped and TableCopyFlow call it for that effect and ignore the list.
    SqliteStatement statement(connection, "SELECT name FROM " + QuoteIdentifier(schema) +
                                              ".sqlite_master WHERE type = 'table' ORDER BY rowid");
    std::vector<std::string> tables;
    while (statement.Step()) tables.push_back(statement.ColumnText(0));
    return tables;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string JoinQuoted(const std::vector<std::string>& names) {
    // An empty list gives an empty string, which would make invalid SQL as a column list; copyRows
    // returns early in that case.
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += ", ";
        text += QuoteIdentifier(name);
    }
    return text;
}
}  // namespace

// Holds the lock and the operation's connection; nested operations share the
// outer one's connection, and only the outermost closes it.
class GameDB::Operation {
public:
    explicit Operation(GameDB& db) : db_(db), lock_(db.dbAccessLock_) {
        // If ConnectDB throws here, the depth has not been raised and the destructor does not run,
        // but the lock_ member is still released. The count therefore stays right and the next
        // operation tries to connect again.
        if (db_.operationDepth_ == 0) db_.ConnectDB();
        ++db_.operationDepth_;
    }
    ~Operation() {
        // The body runs before lock_ is destroyed, so the connection is closed while the lock is
        // still held and no other thread can see it half closed.
        if (--db_.operationDepth_ == 0) db_.DisconnectDB();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    GameDB& db_;
    // Declared after db_ because members are built in that order and the lock is taken through
    // db_. The mutex is recursive since methods holding it call others that lock again, such as
    // RegisterAndInitSharedState calling TableExists.
    std::lock_guard<std::recursive_mutex> lock_;
};

std::string GameDB::ConnectionSettings::ToString() const {
    // SetupDbConnectionAndStatus writes this text to the log. ConnectDB opens the file from the
    // fields themselves, so changing the wording here does not change how the database is opened.
    return "Data Source=" + file.string() + ";Busy Timeout=" + std::to_string(busyTimeoutMs) +
           ";Default Timeout=" + std::to_string(defaultTimeoutMs);
}

GameDB::GameDB() : GameDB(Dependencies{}) {}

DatabaseConfig GameDB::ReadDatabaseConfiguration() {
    DatabaseConfig config;
    auto document = ConfigurationSource::GetConfiguration("database");
    // No configuration, or one that is not a JSON object, leaves the defaults of DatabaseConfig in
    // force.
    if (!document || !document->is_object()) return config;
    // Accepts a JSON boolean or the text "true" in any letter case. "TRUE" gives true, while
    // "yes", the number 1 and an absent key give false.
    auto flag = [&](const char* key) {
        auto it = document->find(key);
        if (it == document->end()) return false;
        if (it->is_boolean()) return it->get<bool>();
        if (it->is_string()) {
            std::string text = it->get<std::string>();
            // The parameter is unsigned char because tolower has undefined behaviour for negative
            // values, which a plain char can hold for non-ASCII text.
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text == "true";
        }
        return false;
    };
    config.forceReset = flag(configKeyForceReset_);
    config.debugQueries = flag(configKeyDebugQueries_);
    return config;
}

GameDB::GameDB(Dependencies dependencies) : deps_(std::move(dependencies)) {
    // Fills in a file-backed store when the caller supplied none, so the token code can use
    // secretStore without testing for null.
    if (!deps_.secretStore)
        deps_.secretStore = std::make_shared<secrets::FileSecretStore>(engine::Application::persistentDataPath());
}

GameDB::~GameDB() {
    // Waits for an operation on another thread to let go of the connection before closing it.
    std::lock_guard lock(dbAccessLock_);
    dbcon_.reset();
}

// ---------------------------------------------------------------- files

bool GameDB::InitDB() {
    // Ends in one of three ways: the local file is kept, its player rows are merged into a copy of
    // the shipped file, or the shipped file is installed as it is. Each return of false comes
    // before SetupDbConnectionAndStatus, so the connection settings are then not set by this call.
    const std::string dataPath = engine::Application::persistentDataPath().string();
    dbFolder = dataPath + "/DB/";
    dbPath = dbFolder + dbName_;
    dbStreamingAsset = (engine::StreamingAssets::Path() / "DB" / dbName_).string();

    std::error_code ec;
    // Assets packed in an Android app are not plain files that SQLite can open by path, so the
    // database is copied out first and dbStreamingAsset is pointed at the copy. If the copy fails,
    // the old path stays and the Exists test below decides.
    if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        const std::string tempFolder = dbFolder + "AndroidTemp/";
        fs::create_directories(tempFolder, ec);
        const std::string copy = tempFolder + dbName_;
        if (AssetUtils::CopyStreamingAssetsFile("DB/game.db", copy)) {
            dbStreamingAsset = copy;
            Debug::Log(
                [&] { return "GameDB Android: Copied DB from streaming assets to temp folder:" + copy; });
        } else {
            Debug::Log([&] {
                return "GameDB Android: Faield to copy streaing asset to temp folde:" + dbStreamingAsset;
            });
        }
    }

    // A read-only data folder can hold no database: said plainly, not found out by a failed save.
    std::string why;
    if (!WritableFolder(dbFolder, why)) {
        Debug::LogError("GameDB - the data folder " + dbFolder + " cannot be written (" + why +
                        "); the game cannot keep its database there");
        return false;
    }
    // Has to come before the Exists test on dbPath. A folder there would pass that test, fail to
    // open, and be reported by CheckDBVersion as version 0.
    if (!MoveAsideIfNotAFile(dbPath)) return false;

    const bool shippedExists = Exists(dbStreamingAsset);
    // Stays 0 without a shipped file, so a readable local database of version 1 or more is never
    // taken for older.
    int shippedVersion = 0;
    if (shippedExists) {
        shippedVersion = CheckDBVersion(dbStreamingAsset);
        Debug::Log([&] {
            return "GameDB Found streaming asset: " + dbStreamingAsset +
                   " version=" + std::to_string(shippedVersion);
        });
    } else {
        Debug::Log([&] { return "GameDB Not found streaing asset:" + dbStreamingAsset; });
    }

    bool upgrade = false;
    int localVersion = 0;
    if (Exists(dbPath)) {
        localVersion = CheckDBVersion(dbPath);
        Debug::Log([&] { return "GameDB Found db: " + dbPath + " vesion =" + std::to_string(localVersion); });
        // With local 5 and shipped 7 the file is upgraded; with 7 and 7 it is left alone; with 9
        // and 7 it is kept, since there is no downgrade. Version 0 means the version could not be
        // read, and that asks for an upgrade whatever the shipped version is.
        upgrade = localVersion == 0 || (localVersion > 0 && localVersion < shippedVersion);
    } else {
        Debug::Log([&] { return "GameDB Not found db:" + dbPath; });
    }
    // The local file's hot journal is rolled back by now (the version check
    // opens it read-write), so an earlier upgrade's work copy is only litter.
    RemoveWithSidecars(WorkCopyPath());

    DatabaseConfig config = deps_.databaseConfig ? deps_.databaseConfig() : ReadDatabaseConfiguration();
    if (config.forceReset) {
        Debug::Log("GameDB Forcing database reset by local config setting");
        // The forced path is the same merge an upgrade uses: the shipped tables are renewed, and
        // the player's rows are still carried over when the local file can be read.
        upgrade = true;
    }
    debugQueries_ = config.debugQueries;

    if (upgrade) {
        Debug::Log("GameDB Found newer version of database in assest, storing current state and updating new configs");
        // A failed upgrade is not fatal while the local file has a readable version: with local 5,
        // shipped 7 and a full disk, the game goes on with version 5. Exists is asked again after
        // the failure because the flow may already have renamed a damaged file away; the start
        // then continues and installs the shipped file below.
        if (!shippedExists)
            Debug::LogError("GameDB - shipped DB missing, the local DB is kept as it is: " + dbStreamingAsset);
        else if (!TableCopyFlow(dbStreamingAsset, dbPath) && Exists(dbPath) && localVersion == 0) {
            // Neither upgraded nor readable: running on it would fail every load and save.
            Debug::LogError("GameDB - the local DB " + dbPath + " can neither be read nor upgraded; the start stops here");
            return false;
        }
    }

    if (!Exists(dbPath)) {
        if (!shippedExists) {
            try {
                // This throws in this class, so with neither a local nor a shipped file InitDB
                // logs the message and returns false.
                DownloadDefaultDB();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("GameDB ") + e.what());
                return false;
            }
        }
        if (!InstallShipped(dbStreamingAsset, dbPath)) return false;
        Debug::Log("GameDB No local DB copy over the source db");
    }

    // Comes last because it opens dbPath at once, to list tables, move the token and reset flags,
    // so the final file has to be in place.
    SetupDbConnectionAndStatus();
    return true;
}

// Copies under the work name, flushes, then renames, so an interruption leaves either no target or
// a complete one, never half a file. On failure the work copy is removed and the target is not
// touched.
bool GameDB::InstallShipped(const fs::path& source, const fs::path& target) {
    // A shipped file that is not a database would only replace nothing with nothing usable.
    // The file may be open in place elsewhere (the editor's upload tool): wait out its lock.
    try {
        SqliteConnection probe(source, SqliteConnection::Mode::ReadOnly, deps_.busyTimeoutMs);
        Tables(probe, "main");
    } catch (const SqliteError& e) {
        Debug::LogError("GameDB Shipped DB cannot be used: " + source.string() + " - " + e.what());
        return false;
    }
    const fs::path temp = WorkCopyPath();
    RemoveWithSidecars(temp);
    std::error_code ec;
    // Each later step runs only while ec is clear, so the error logged at the end is the first one
    // that happened. SyncFile returns only a bool, so its failure is turned into a general I/O
    // error.
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec && !SyncFile(temp)) ec = std::make_error_code(std::errc::io_error);
    if (!ec) fs::rename(temp, target, ec);
    if (ec) {
        Debug::LogError("GameDB Failed to install the shipped DB: " + ec.message());
        RemoveWithSidecars(temp);
        return false;
    }
    return true;
}

void GameDB::InitLocalDB() {
    Debugger::Assert(engine::Application::isEditor(), "GameDB.InitLocalDB() - the local DB can only be used in the editor");
    // Editor mode works directly on the streaming assets file: dbPath and dbStreamingAsset are the
    // same path, so there is nothing to install, compare or merge, and edits land in the file
    // itself.
    dbFolder = (engine::StreamingAssets::Path() / "DB").string() + "/";
    dbPath = dbFolder + dbName_;
    dbStreamingAsset = dbPath;
    SetupDbConnectionAndStatus();
}

void GameDB::Terminate() {
    Debug::Log("GameDB.Terminate()");
    // Waits until another thread's operation has finished. This is no final state: an Operation
    // created later opens a new connection.
    std::lock_guard lock(dbAccessLock_);
    DisconnectDB();
}

int GameDB::CheckDBVersion(const std::string& path) {
    // Reads with a connection of its own: the settings of the operations stay as they are.
    std::lock_guard lock(dbAccessLock_);
    try {
        // Read-write, so SQLite rolls back a hot journal left by a kill before
        // it reads; a file that cannot be written is opened read-only by SQLite.
        SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite, deps_.busyTimeoutMs);
        SqliteStatement statement(connection, "SELECT db_version_version FROM db_version");
        // An empty table is sent through the same catch as a missing table or an unreadable file.
        // The caller thus gets 0 for each of these, and InitDB reads 0 as "the version cannot be
        // told".
        if (!statement.Step()) throw SqliteError(0, "db_version holds no row");
        return static_cast<int>(statement.ColumnInt(0));
    } catch (const std::exception& e) {
        Debug::Log(
            [&] { return std::string("GameDB CheckDBVersion - no db, assuming version 0.\n") + e.what(); });
        return 0;
    }
}

std::string GameDB::WorkCopyPath() const {
    // Gives the same folder as the local database set up by InitDB. That matters because rename
    // replaces a file in one step only within one file system; a work copy on another volume would
    // make the final rename fail.
    return (engine::Application::persistentDataPath() / "DB" / kWorkCopyName).string();
}

bool GameDB::TableCopyFlow(const std::string& source, const std::string& target) {
    // The merge runs from old to new: the work copy starts as the shipped file and receives the
    // player's rows, so new tables, columns and config rows are there from the start. The local
    // file is only read until the renames at the end.
    const fs::path work = WorkCopyPath();
    std::error_code ec;
    if (fs::exists(work, ec)) {
        Debug::Log("GameDB - temp DB copy found - deleting");
    }
    RemoveWithSidecars(work);

    bool damagedTarget = false;
    try {
        fs::copy_file(source, work, fs::copy_options::overwrite_existing);
        Debug::Log("GameDB DB temp copy");
        {
            // Lives in its own block so that the connection is closed before the file is flushed
            // and renamed. Renaming while it is open could leave journal files behind under the
            // work name.
            SqliteConnection connection(work, SqliteConnection::Mode::ReadWrite, deps_.busyTimeoutMs);
            Tables(connection, "main");  // the shipped copy must be a database
            if (Exists(target)) {
                try {
                    SqliteConnection probe(target, SqliteConnection::Mode::ReadOnly, deps_.busyTimeoutMs);
                    Tables(probe, "main");
                } catch (const SqliteError& e) {
                    // Only a file reported as damaged may be given up. Any other error, such as a
                    // lock held elsewhere, is thrown on and ends the upgrade, because going on
                    // would replace player data that is still readable.
                    if (!e.IsDamagedFile()) throw;
                    damagedTarget = true;
                    Debug::LogError(std::string("GameDB - Local DB is damaged, nothing to keep: ") + e.what());
                }
                if (!damagedTarget) {
                    // The path is bound, so quotes in a folder name cannot break the statement.
                    // CarryOverPlayerData refers to the attached file by the name test, so the two
                    // have to agree.
                    connection.Run("ATTACH DATABASE ? AS test", {target});
                    Debug::Log("GameDB - ATTACH DATABASE AS test");
                    try {
                        CarryOverPlayerData(connection);
                    } catch (...) {
                        // ROLLBACK comes first because SQLite refuses to detach a database inside
                        // an open transaction. Each step has its own try: the copy may have failed
                        // before BEGIN, and then ROLLBACK itself is an error that must not hide
                        // the first one.
                        try {
                            connection.Execute("ROLLBACK");
                        } catch (...) {
                        }
                        try {
                            connection.Execute("DETACH DATABASE 'test'");
                        } catch (...) {
                        }
                        // Rethrows the error from the copy, not one from the two clean-up steps,
                        // so the outer catch logs the real cause.
                        throw;
                    }
                    connection.Execute("DETACH DATABASE 'test'");
                    Debug::Log("GameDB - DETACH test DATABASE ");
                }
            }
        }
        // Has to come before the rename. Otherwise a power cut could leave the final name pointing
        // at a file whose contents had not reached storage.
        if (!SyncFile(work)) throw std::runtime_error("cannot flush " + work.string());

        if (Exists(target)) {
            Debug::Log("GameDB - Local DB copy exists - overriding");
            if (damagedTarget) {
                // Kept beside, never deleted: it may still matter to someone.
                const std::string kept = target + ".damaged";
                fs::rename(target, kept);
                Debug::LogError("GameDB - damaged local DB kept as " + kept);
            }
        } else {
            Debug::Log("GameDB - - Local DB copy doesnt exist - copying over.");
        }
        // Written beside and renamed over: the local file is either the old one or the new one.
        fs::rename(work, target);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("GameDB - DB update failed, the local DB is left as it was: ") + e.what());
        if (fs::exists(work, ec)) Debug::Log("GameDB - Deleting temp DB Copy");
        RemoveWithSidecars(work);
        return false;
    }
    if (fs::exists(work, ec)) {
        RemoveWithSidecars(work);
        Debug::Log("GameDB - Deleting temp DB Copy");
    }
    // The source's version is also that of the new local file, because db_version is not among the
    // tables carried over. After an upgrade from 5 to 7 the next start compares 7 with 7 and does
    // nothing.
    Debug::Log(
        [&] { return "GameDB - DB UPDATE DONE to Version " + std::to_string(CheckDBVersion(source)); });
    return true;
}

// Inside one transaction on the work copy (main) with the old local file attached
// as `test`: the player's rows of `state`, of every shared-state table found in
// both files, and the sync-info values except those that describe the shipped
// config tables.
void GameDB::CarryOverPlayerData(SqliteConnection& work) {
    const auto mainTables = Tables(work, "main");
    const auto localTables = Tables(work, "test");
    // A server token kept in the clear by an older file moves to the secret store.
    if (Contains(mainTables, "sync_info") && Contains(localTables, "sync_info")) {
        // Runs before BEGIN because the secret store is no part of the SQLite transaction: if the
        // copy is rolled back later, a token stored here stays stored.
        SqliteStatement token(work, "SELECT sync_info_value FROM test.sync_info WHERE sync_info_key = ?");
        token.Bind(1, std::string(TokenKey));
        if (token.Step()) {
            // The new file never takes the clear token (see the sync-info copy
            // below): it moves to the secret store, or is dropped with an error.
            const std::string value = token.ColumnText(0);
            // A secret already in the store wins over the one in the old file. Set is tried only
            // when Get finds nothing, so the error is logged only when storing really failed.
            if (!value.empty() && !deps_.secretStore->Get(TokenSecretName) &&
                !deps_.secretStore->Set(TokenSecretName, value))
                Debug::LogError("GameDB - the server token of the old database cannot be kept in the secret store; "
                                "it is dropped and the player signs in again");
        }
    }

    // IMMEDIATE takes the write lock at once, so a conflict shows here and not halfway through the
    // copies. A statement that throws leaves the transaction open, and TableCopyFlow rolls it
    // back.
    work.Execute("BEGIN IMMEDIATE");
    auto copyRows = [&](const std::string& table, const std::string& idColumn) {
        // Only columns present in both files are copied. If the new table has state_id, state_data
        // and an added column, the old rows bring the first two and the added one takes its
        // default; a column that exists only in the old file is left behind.
        const auto mainColumns = Columns(work, "main", table);
        const auto localColumns = Columns(work, "test", table);
        std::vector<std::string> common;
        for (const auto& column : mainColumns)
            if (Contains(localColumns, column)) common.push_back(column);
        // Without a shared column there is nothing to copy, and the shipped rows stay as they are.
        if (common.empty()) return;
        const std::string quoted = QuoteIdentifier(table);
        // Rows of the same id: the player's win; rows only the shipped file has stay.
        if (Contains(common, idColumn)) {
            const std::string id = QuoteIdentifier(idColumn);
            // With shipped rows A and B and player rows A and C, this deletes A, and the insert
            // below adds A and C. The result is the player's A, the shipped B and the player's C.
            // Without the delete, the second A would break a unique id or stand twice.
            work.Run("DELETE FROM main." + quoted + " WHERE " + id + " IN (SELECT " + id + " FROM test." + quoted + ")");
        } else {
            // Without a shared id column rows cannot be matched, so the shipped rows all make way
            // for the player's.
            work.Run("DELETE FROM main." + quoted);
        }
        const std::string columns = JoinQuoted(common);
        work.Run("INSERT INTO main." + quoted + " (" + columns + ") SELECT " + columns + " FROM test." + quoted);
    };

    if (Contains(mainTables, "state") && Contains(localTables, "state")) {
        Debug::Log("GameDB - DELETE * FROM state");
        copyRows("state", "state_id");
        Debug::Log("GameDB - INSERT INTO state SELECT * FROM test.state");
    }
    for (const auto& table : mainTables) {
        // The size test also guards the subtraction: `state` has five characters, and 5 - 6 on an
        // unsigned size would wrap round and make compare throw. guild_state has eleven, is
        // compared from position 5 and matches; its id column is then guild_state_id.
        const bool shared = table.size() > 6 && table.compare(table.size() - 6, 6, "_state") == 0;
        if (shared && Contains(localTables, table)) copyRows(table, table + "_id");
    }
    if (Contains(mainTables, "sync_info") && Contains(localTables, "sync_info")) {
        // Changes only keys found in both files: a key new in the shipped file keeps its shipped
        // value, and a key known only to the old file is not added. The three placeholders match
        // the two kShippedSyncKeys entries and the token key, so a further key in that array needs
        // a placeholder and a value here too.
        work.Run(
            "UPDATE main.sync_info SET sync_info_value = (SELECT t.sync_info_value FROM test.sync_info t "
            "WHERE t.sync_info_key = main.sync_info.sync_info_key) "
            "WHERE sync_info_key IN (SELECT sync_info_key FROM test.sync_info) AND sync_info_key NOT IN (?, ?, ?)",
            {std::string(kShippedSyncKeys[0]), std::string(kShippedSyncKeys[1]), std::string(TokenKey)});
    }
    work.Execute("COMMIT");
}

void GameDB::SetupDbConnectionAndStatus() {
    {
        std::lock_guard lock(dbAccessLock_);
        connectionString_ = ConnectionSettings{dbPath, deps_.busyTimeoutMs, kDefaultStatementTimeoutMs};
        Debug::Log([&] { return "GameDB Connection settings: " + connectionString_.ToString(); });
    }
    // Needs the settings stored just above, since the table names are read from
    // connectionString_.file. The lock is not held during the read and is taken again only to
    // store the list.
    auto tables = GetAllStateTableNames();
    {
        std::lock_guard lock(dbAccessLock_);
        // The list has to be in place before the flag reset at the end of this method, because
        // SetSyncStatus walks listStateTables_ to find the shared tables.
        listStateTables_ = std::move(tables);
    }
    MoveClearTokenToSecretStore();
    // An upload that was under way when the game last stopped is repeated.
    SetSyncStatus(SyncStatus::InProgress, SyncStatus::Outdated);
}

void GameDB::MoveClearTokenToSecretStore() {
    try {
        Operation op(*this);
        // A file without the table is an ordinary case here and ends quietly, without the
        // exception a failing SELECT would raise.
        if (!TableExistsOn(Connection(), "sync_info")) return;
        SqliteStatement token(Connection(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = ?");
        token.Bind(1, std::string(TokenKey));
        if (!token.Step()) return;
        const std::string value = token.ColumnText(0);
        // An empty value means there is no token left to move, so running this at each start does
        // nothing after the first time.
        if (value.empty()) return;
        if (!deps_.secretStore->Get(TokenSecretName) && !deps_.secretStore->Set(TokenSecretName, value))
            // A token left in the clear is worse than a new sign-in.
            Debug::LogError("GameDB - the server token cannot be kept in the secret store; it is dropped from the "
                            "database and the player signs in again");
        // Comes after the store has been written. If the game is stopped in between, the token is
        // in both places, and the next start finds it in the store and only blanks this copy. The
        // row itself stays, because SaveSyncInfo and the upgrade update existing keys only.
        Connection().Run("UPDATE sync_info SET sync_info_value = '' WHERE sync_info_key = ?", {std::string(TokenKey)});
        Debug::Log("GameDB - moved the server token out of the database into the secret store");
    } catch (const std::exception& e) {
        LogException("MoveClearTokenToSecretStore", e);
    }
}

void GameDB::ConnectDB() {
    std::lock_guard lock(dbAccessLock_);
    // The old connection goes first, so a failed open leaves dbcon_ null instead of pointing at a
    // stale connection, and Connection() will try again.
    dbcon_.reset();
    try {
        dbcon_ = std::make_unique<SqliteConnection>(connectionString_.file, SqliteConnection::Mode::ReadWrite,
                                                    connectionString_.busyTimeoutMs);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("GameDB Error in GameDB.Connect - ") + e.what());
        // Passed on after logging: Operation's constructor must fail when there is no connection,
        // and the public methods turn the exception into their own failure value.
        throw;
    }
}

void GameDB::DisconnectDB() {
    std::lock_guard lock(dbAccessLock_);
    // Nothing may escape from here, because ~Operation calls this and an exception leaving a
    // destructor ends the program. operationDepth_ is not changed, which lets ExecuteWithRetry
    // close and reopen the connection in the middle of an operation.
    try {
        dbcon_.reset();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("GameDB Error in GameDB.Disconnect - ") + e.what());
    }
}

SqliteConnection& GameDB::Connection() {
    // Opens again when an earlier reconnect failed. The returned reference is good only until the
    // next DisconnectDB or ConnectDB, so fetch it anew after a call to ExecuteWithRetry instead of
    // keeping it.
    if (!dbcon_) ConnectDB();
    return *dbcon_;
}

void GameDB::DownloadDefaultDB() { throw std::runtime_error(PlainTypeName<GameDB>() + ".DownloadDefaultDB() - not supported."); }

void GameDB::PrintException(const std::exception& e) {
    std::string inner;
    try {
        // Throws the inner exception when e carries one and does nothing otherwise, so inner stays
        // empty for a plain exception.
        std::rethrow_if_nested(e);
    } catch (const std::exception& nested) {
        inner = nested.what();
    } catch (...) {
        inner = "unknown";
    }
    Debug::Log([&] { return "Caught exception: " + PlainTypeName(typeid(e)); });
    Debug::Log([&] { return std::string("Message: ") + e.what(); });
    Debug::Log([&] { return "InnerException: " + inner; });
    Debug::Log("Source: GameDB");
    Debug::Log("Data: ");
    Debug::Log("StackTrace: ");
}

void GameDB::LogException(const std::string& operation, const std::exception& e) {
    // typeid on the reference gives the type actually thrown, so the log names a SqliteError as
    // such even though the caller caught a std::exception.
    Debug::LogError("GameDB Exception in " + operation + ": " + PlainTypeName(typeid(e)) + ": " + e.what());
}

void GameDB::LogDebugQuery(int affected, const std::string& query) {
    // Statements are logged as written, with their placeholders: bound values never reach the log.
    if (debugQueries_)
        Debug::Log([&] {
            return "GameDB Activated query (affected " + std::to_string(affected) + " rows):\n" + query;
        });
}

std::optional<int> GameDB::ExecuteWithRetry(const std::string& query, const std::vector<SqlValue>& params) {
    std::lock_guard lock(dbAccessLock_);
    // Inside a transaction a statement gets one try. The retry path below closes the connection,
    // and that would throw away the transaction with the writes already made in it.
    if (transactionDepth_ > 0) {
        try {
            int affected = Connection().Run(query, params);
            LogDebugQuery(affected, query);
            return affected;
        } catch (const SqliteError& e) {
            Debug::LogError(std::string("GameDB Query failed inside a transaction, which is rolled back: ") + e.what() +
                            "\n" + query);
            // Makes RunInTransaction roll back even if the work function ignores this result and
            // returns true.
            transactionFailed_ = true;
            return std::nullopt;
        }
    }
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        try {
            // The returned number separates two cases callers depend on: 0 means the statement ran
            // and matched no row, an empty optional means it was given up. SaveConfig, for one,
            // inserts a row only in the first case.
            int affected = Connection().Run(query, params);
            LogDebugQuery(affected, query);
            return affected;
        } catch (const SqliteError& e) {
            Debug::LogError(std::string("GameDB Query failed with message: ") + e.what() + "\n" + query);
            // Closing invalidates any statement still open on this connection. Callers therefore
            // finish their own SELECT, often in a block of its own, before they write through this
            // method.
            DisconnectDB();
            if (e.IsLockConflict()) {
                // Another connection holds the file: the busy time-out of the new
                // connection waits for it on the next attempt.
                Debug::LogWarning("GameDB Query failed due locked database, attempting to fix #" + std::to_string(attempt));
            } else {
                Debug::LogError(std::string("GameDB Query failed due error (not fixed): ") + e.what() + "\n" + query);
            }
            try {
                ConnectDB();
            } catch (const std::exception&) {
                // logged by ConnectDB; the next attempt tries again
            }
        }
    }
    Debug::LogError("GameDB Failed to perform query 3 times. Canceling query.\n");
    LogDebugQuery(0, query);
    return std::nullopt;
}

int GameDB::ExecuteQueryWithLockCheck(const std::string& query, const std::vector<SqlValue>& params) {
    try {
        Operation op(*this);
        // Gives 0 both for a statement that matched no row and for one that failed; a caller who
        // has to tell them apart needs ExecuteWithRetry.
        return ExecuteWithRetry(query, params).value_or(0);
    } catch (const std::exception& e) {
        LogException("ExecuteQueryWithLockCheck", e);
        return 0;
    }
}

// ---------------------------------------------------------------- tables

bool GameDB::TableExistsOn(SqliteConnection& connection, const std::string& tableName) {
    // The comparison is case-sensitive, although SQLite itself ignores case in table names: asking
    // for State does not find state. COUNT returns a row even when nothing matches, so the number
    // has to be tested as well as Step.
    SqliteStatement statement(connection, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.Bind(1, tableName);
    return statement.Step() && statement.ColumnInt(0) > 0;
}

bool GameDB::TableExists(const std::string& tableName) {
    try {
        Operation op(*this);
        // An error while looking is logged and gives false like a missing table, so the methods
        // that ask this first then skip their write.
        return TableExistsOn(Connection(), tableName);
    } catch (const std::exception& e) {
        LogException("TableExists", e);
        return false;
    }
}

std::vector<std::string> GameDB::GetAllStateTableNames() { return GetAllTableNamesWithPostfix("_state"); }

std::vector<std::string> GameDB::GetAllConfigTableNames() { return GetAllTableNamesWithPostfix("_config"); }

std::vector<std::string> GameDB::GetAllTableNamesWithPostfix(const std::string& postfix) {
    // Its own connection, so it needs neither the lock nor the shared connection.
    fs::path file;
    {
        std::lock_guard lock(dbAccessLock_);
        // The path is copied under the lock, and the file is then read without it, so a slow read
        // here does not hold up operations on other threads.
        file = connectionString_.file;
    }
    std::vector<std::string> names;
    try {
        SqliteConnection connection(file, SqliteConnection::Mode::ReadOnly, deps_.busyTimeoutMs);
        SqliteStatement statement(connection,
                                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE ? ORDER BY rowid");
        // In a LIKE pattern the underscore stands for any one character, so "%_state" asks for at
        // least one character before "state". The table `state` itself is therefore not returned;
        // the methods that use the list handle it separately.
        statement.Bind(1, "%" + postfix);
        while (statement.Step()) names.push_back(statement.ColumnText(0));
    } catch (const std::exception& e) {
        // An error is logged and the names read so far are returned, so an empty list can mean no
        // such table or a failed read.
        LogException("GetAllTableNamesWithPostfix", e);
    }
    return names;
}

std::vector<std::string> GameDB::ListStateTables() const {
    std::lock_guard lock(dbAccessLock_);
    // Returns a copy, so the caller can walk it without the lock while another thread registers a
    // table.
    return listStateTables_;
}

bool GameDB::RegisterAndInitSharedState(const std::string& tableName) {
    std::lock_guard lock(dbAccessLock_);
    // The lock taken above covers this test and the push_back below, so two threads cannot
    // register the same table twice.
    if (Contains(listStateTables_, tableName)) return false;
    if (!TableExists(tableName)) {
        Debug::LogError("GameDB - Cannot register non existing shared state table: " + tableName);
        return false;
    }
    // From here on SetSyncStatus and GetOutdatedData include the table. The flag reset that
    // follows does for it what SetupDbConnectionAndStatus did at the start for the tables known
    // then: an upload cut short is queued again.
    listStateTables_.push_back(tableName);
    try {
        Operation op(*this);
        const std::string sync = QuoteIdentifier(tableName + "_sync");
        ExecuteWithRetry("UPDATE " + QuoteIdentifier(tableName) + " SET " + sync + " = ? WHERE " + sync + " = ?",
                         {Flag(SyncStatus::Outdated), Flag(SyncStatus::InProgress)});
    } catch (const std::exception& e) {
        LogException("RegisterAndInitSharedState", e);
    }
    // Also true when the flag reset failed, because the table is registered by then and the error
    // has been logged.
    return true;
}

// ---------------------------------------------------------------- sync info

std::string GameDB::LoadSyncInfo(const std::string& key) {
    // The token lives in the secret store and is not looked up in the table, whose copy
    // MoveClearTokenToSecretStore blanks. A token that is not there gives an empty string.
    if (key == TokenKey) return deps_.secretStore->Get(TokenSecretName).value_or(std::string());
    static const std::string query = "SELECT sync_info_value FROM sync_info WHERE sync_info_key = ?";
    try {
        Operation op(*this);
        if (debugQueries_) Debug::Log([&] { return "GameDB Activating query: " + query; });
        SqliteStatement statement(Connection(), query);
        statement.Bind(1, key);
        // A missing key and a failed read both give an empty string, the same as a key whose
        // stored value is empty; only the log tells them apart.
        if (!statement.Step()) {
            Debug::LogError("Missing key in sync_info table :" + key);
            return {};
        }
        std::string value = statement.ColumnText(0);
        if (debugQueries_)
            Debug::Log([&] { return "GameDB Loaded sync info: \"" + key + "\"=\"" + value + "\""; });
        return value;
    } catch (const std::exception& e) {
        LogException("LoadSyncInfo", e);
        return {};
    }
}

bool GameDB::SaveSyncInfo(const std::string& key, const std::string& value) {
    // Saving an empty token removes the secret instead of storing an empty one, so a later Get
    // finds nothing.
    if (key == TokenKey)
        return value.empty() ? deps_.secretStore->Remove(TokenSecretName) : deps_.secretStore->Set(TokenSecretName, value);
    // Only updates: a key that has no row changes nothing and gives false. It runs directly on the
    // connection, so a lock conflict is reported as false without another try.
    static const std::string query = "UPDATE sync_info SET sync_info_value = ? WHERE sync_info_key = ?";
    try {
        Operation op(*this);
        int affected = Connection().Run(query, {value, key});
        LogDebugQuery(affected, query);
        return affected > 0;
    } catch (const std::exception& e) {
        LogException("SaveSyncInfo", e);
        return false;
    }
}

// ---------------------------------------------------------------- player state

IGameDB::StateRow GameDB::LoadStateRow(const std::string& stateName) {
    static const std::string query = "SELECT state_data FROM state WHERE state_id = ?";
    try {
        Operation op(*this);
        if (debugQueries_) Debug::Log([&] { return "GameDB Activating query: " + query; });
        SqliteStatement statement(Connection(), query);
        statement.Bind(1, stateName);
        if (statement.Step()) return {RowRead::Found, statement.ColumnText(0)};
        Debug::LogError("GameDB failed loading state: " + stateName);
        // Missing means the read worked and no such row exists; Failed, below, means the read
        // itself broke and the row may well be there. Treating Failed like Missing could lead a
        // caller to overwrite data that still exists.
        return {RowRead::Missing, {}};
    } catch (const std::exception& e) {
        LogException("LoadState", e);
        Debug::LogError("GameDB failed loading state: " + stateName);
        return {RowRead::Failed, {}};
    }
}

bool GameDB::SetStateDataAsOutdated() {
    try {
        Operation op(*this);
        // Only Updated rows are changed. Rows already Outdated need nothing, and InProgress rows
        // are left to the upload that holds them. The result is true even when no row matched,
        // since the statement ran.
        auto affected = ExecuteWithRetry("UPDATE state SET state_sync = ? WHERE state_sync = ?",
                                         {Flag(SyncStatus::Outdated), Flag(SyncStatus::Updated)});
        Debug::Log("GameDB - set all updated states as outdated to force sync of all states");
        return affected.has_value();
    } catch (const std::exception& e) {
        LogException("SetStateDataAsOutdated", e);
        return false;
    }
}

bool GameDB::UpdateState(const std::string& stateId, const std::string& data) {
    // A local change: Outdated puts the row into the next GetOutdatedData batch.
    return SaveState(stateId, data, SyncStatus::Outdated);
}

bool GameDB::SyncState(const std::string& stateId, const std::string& data) {
    // Stores the row as Updated, so it is not picked up for upload. It writes without looking at
    // the current flag; TakeDownloadedState is the variant that spares unsent changes.
    return SaveState(stateId, data, SyncStatus::Updated);
}

bool GameDB::SaveState(const std::string& stateId, const std::string& data, SyncStatus stateSync) {
    try {
        Operation op(*this);
        // Noted before the write, so the id is listed even if the statement then fails or matches
        // no row. RunInTransaction hands the list to its caller.
        if (transactionDepth_ > 0) transactionWrites_.push_back(stateId);
        auto affected = ExecuteWithRetry("UPDATE state SET state_data = ?, state_sync = ? WHERE state_id = ?",
                                         {data, Flag(stateSync), stateId});
        // False covers a failed write and an id without a row, because this only updates;
        // InsertState creates the row.
        return affected.value_or(0) > 0;
    } catch (const std::exception& e) {
        LogException("SaveState", e);
        return false;
    }
}

bool GameDB::InsertState(const std::string& stateId, const std::string& data) {
    try {
        Operation op(*this);
        if (transactionDepth_ > 0) transactionWrites_.push_back(stateId);
        // Test and insert are one statement, so an existing row is never overwritten or doubled:
        // it gives 0 rows and false. ?1 is bound once and used twice, which is why the
        // placeholders are numbered.
        auto affected = ExecuteWithRetry(
            "INSERT INTO state (state_id, state_data, state_sync) SELECT ?1, ?2, ?3 "
            "WHERE NOT EXISTS (SELECT 1 FROM state WHERE state_id = ?1)",
            {stateId, data, Flag(SyncStatus::Outdated)});
        return affected.value_or(0) > 0;
    } catch (const std::exception& e) {
        LogException("InsertState", e);
        return false;
    }
}

namespace {
// The test a downloaded row must pass to be written over the local one: the local
// row holds no change the server has not confirmed yet.
std::string NotUnsent(const std::string& column) {
    // NULL NOT IN (...) yields NULL, not true, so a row without a flag would be refused; COALESCE
    // compares it as 0 instead. The flags are plain integers written into the text, which leaves
    // the order of the caller's ? placeholders undisturbed.
    return "COALESCE(" + column + ", 0) NOT IN (" + std::to_string(Flag(SyncStatus::Outdated)) + ", " +
           std::to_string(Flag(SyncStatus::InProgress)) + ")";
}
}  // namespace

IGameDB::DownloadedRow GameDB::TakeDownloadedState(const std::string& stateId, const std::string& data) {
    try {
        Operation op(*this);
        if (transactionDepth_ > 0) transactionWrites_.push_back(stateId);
        // The flag is tested in the same statement that writes, so a row with an unsent change
        // cannot be overwritten between a check and the update.
        auto written = ExecuteWithRetry("UPDATE state SET state_data = ?, state_sync = ? WHERE state_id = ? AND " +
                                            NotUnsent("state_sync"),
                                        {data, Flag(SyncStatus::Updated), stateId});
        if (!written) return DownloadedRow::Failed;
        if (*written > 0) return DownloadedRow::Written;
        // Zero updated rows has two possible causes, and the count separates them. A row still
        // InProgress is found and gives KeptLocal; an id without a row gives Skipped, since this
        // method does not insert.
        SqliteStatement lookup(Connection(), "SELECT COUNT(*) FROM state WHERE state_id = ?");
        lookup.Bind(1, stateId);
        return lookup.Step() && lookup.ColumnInt(0) > 0 ? DownloadedRow::KeptLocal : DownloadedRow::Skipped;
    } catch (const std::exception& e) {
        LogException("TakeDownloadedState", e);
        return DownloadedRow::Failed;
    }
}

IGameDB::DownloadedRow GameDB::TakeDownloadedShared(const std::string& tableName, const std::string& rowId,
                                                    const std::string& data) {
    if (!TableExists(tableName)) {
        Debug::LogWarning("GameDB - Skipping save of non existing shared state table: " + tableName);
        return DownloadedRow::Skipped;
    }
    try {
        Operation op(*this);
        // The column names follow from the table name: guild_state has guild_state_id,
        // guild_state_data and guild_state_sync. Identifiers cannot be bound, so they are quoted,
        // while the values stay parameters.
        const std::string table = QuoteIdentifier(tableName);
        const std::string id = QuoteIdentifier(tableName + "_id");
        const std::string column = QuoteIdentifier(tableName + "_data");
        const std::string sync = QuoteIdentifier(tableName + "_sync");
        auto written = ExecuteWithRetry("UPDATE " + table + " SET " + column + " = ? WHERE " + id + " = ? AND " + NotUnsent(sync),
                                        {data, rowId});
        if (!written) return DownloadedRow::Failed;
        if (*written > 0) return DownloadedRow::Written;
        bool exists = false;
        {
            // Closed before the write: a retry may reopen the connection.
            SqliteStatement lookup(Connection(), "SELECT COUNT(*) FROM " + table + " WHERE " + id + " = ?");
            lookup.Bind(1, rowId);
            exists = lookup.Step() && lookup.ColumnInt(0) > 0;
        }
        if (exists) return DownloadedRow::KeptLocal;
        // Reached only when the row does not exist; unlike TakeDownloadedState, this adds it. The
        // sync column is not named, so it takes the table's default.
        auto inserted = ExecuteWithRetry("INSERT INTO " + table + " (" + id + ", " + column + ") VALUES (?, ?)", {rowId, data});
        return inserted.value_or(0) > 0 ? DownloadedRow::Written : DownloadedRow::Failed;
    } catch (const std::exception& e) {
        LogException("TakeDownloadedShared", e);
        return DownloadedRow::Failed;
    }
}

bool GameDB::RunInTransaction(const std::function<bool()>& work, std::vector<std::string>* writtenStates) {
    // Held until the end, including the whole of work(), so writes from other threads wait and
    // cannot end up in this transaction.
    std::lock_guard lock(dbAccessLock_);
    // A nested call joins the running transaction, since SQLite has no nested BEGIN. There is no
    // savepoint either, so when the inner work fails the outer transaction is rolled back as a
    // whole.
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        bool done = false;
        try {
            done = work();
        } catch (const std::exception& e) {
            LogException("RunInTransaction", e);
        }
        --transactionDepth_;
        if (!done) transactionFailed_ = true;
        // Only the outermost call ends the transaction; what it wrote is told there.
        if (writtenStates) writtenStates->clear();
        // Also false when a statement failed earlier in the same transaction, even if this part
        // went well, because nothing of it will be kept.
        return done && !transactionFailed_;
    }
    bool committed = false;
    try {
        // Keeps the depth above zero while work() runs, so operations inside it reuse this
        // connection. If they opened and closed their own, the transaction would end with the
        // first of them.
        Operation op(*this);
        Connection().Execute("BEGIN IMMEDIATE");
        // Set only after BEGIN has succeeded. From now on ExecuteWithRetry stops reconnecting and
        // the state writers record their ids.
        transactionDepth_ = 1;
        transactionFailed_ = false;
        transactionWrites_.clear();
        bool done = false;
        try {
            done = work();
        } catch (const std::exception& e) {
            LogException("RunInTransaction", e);
        }
        transactionDepth_ = 0;
        // Both conditions count: work() can return true after overlooking a failed statement, and
        // the transaction is then still rolled back. A failed COMMIT also leaves committed false
        // and leads to the ROLLBACK below.
        if (done && !transactionFailed_) {
            try {
                Connection().Execute("COMMIT");
                committed = true;
            } catch (const std::exception& e) {
                LogException("RunInTransaction (commit)", e);
            }
        }
        if (!committed) {
            try {
                Connection().Execute("ROLLBACK");
            } catch (const std::exception&) {
                // no transaction left to roll back (SQLite ended it on the error)
            }
        }
    } catch (const std::exception& e) {
        transactionDepth_ = 0;
        LogException("RunInTransaction", e);
    }
    // Filled after a rollback as well as after a commit, so read it together with the returned
    // value. An id appears twice if its state was written twice.
    if (writtenStates) *writtenStates = std::move(transactionWrites_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly for the next
    // transaction.
    transactionWrites_.clear();
    return committed;
}

// ---------------------------------------------------------------- config and shared tables

std::optional<std::vector<std::string>> GameDB::LoadTableData(const std::string& table, TableKind kind) {
    try {
        Operation op(*this);
        // An empty optional means the table is missing or could not be read; an existing table
        // without rows gives an empty vector. The kind argument only chooses the wording of the
        // log.
        if (!TableExistsOn(Connection(), table)) {
            Debug::LogError("GameDB - Skipping load of non existing table: " + table);
            return std::nullopt;
        }
        const std::string query =
            "SELECT " + QuoteIdentifier(table + "_data") + " FROM " + QuoteIdentifier(table);
        SqliteStatement statement(Connection(), query);
        std::vector<std::string> texts;
        while (statement.Step()) texts.push_back(statement.ColumnText(0));
        if (debugQueries_) {
            Debug::Log([&] {
                return std::string(kind == TableKind::Config ? "GameDB LoadConfig (got "
                                                             : "GameDB LoadSharedState (got ") +
                       std::to_string(texts.size()) + " records): " + query;
            });
        }
        return texts;
    } catch (const std::exception& e) {
        LogException(kind == TableKind::Config ? "LoadConfig" : "LoadSharedState", e);
        return std::nullopt;
    }
}

bool GameDB::SaveConfig(const std::string& configTable, const std::string& configId, const std::string& configData) {
    if (!TableExists(configTable)) {
        Debug::LogWarning("GameDB - Skipping save of non existing config table: " + configTable);
        return false;
    }
    try {
        Operation op(*this);
        const std::string table = QuoteIdentifier(configTable);
        const std::string id = QuoteIdentifier(configTable + "_id");
        const std::string data = QuoteIdentifier(configTable + "_data");
        // Update first, insert only when no row had the id. The order matters because the method
        // does not know whether the id is new, and an insert first would fail or double an
        // existing row.
        auto updated = ExecuteWithRetry("UPDATE " + table + " SET " + data + " = ? WHERE " + id + " = ?",
                                        {configData, configId});
        if (!updated) return false;  // given up: an insert now could duplicate the row
        if (*updated > 0) return true;
        Debug::Log("GameDB Update failed (new id), inserting new row");
        auto inserted =
            ExecuteWithRetry("INSERT INTO " + table + " (" + id + ", " + data + ") VALUES (?, ?)", {configId, configData});
        return inserted.value_or(0) > 0;
    } catch (const std::exception& e) {
        LogException("SaveConfig", e);
        return false;
    }
}

bool GameDB::SaveSharedState(const std::string& shared, const std::string& sharedId, const std::string& sharedData) {
    if (!TableExists(shared)) {
        Debug::LogWarning("GameDB - Skipping save of non existing shared state table: " + shared);
        return false;
    }
    try {
        Operation op(*this);
        const std::string table = QuoteIdentifier(shared);
        const std::string id = QuoteIdentifier(shared + "_id");
        const std::string data = QuoteIdentifier(shared + "_data");
        // Same steps as SaveConfig. The sync column is not touched, so an existing row keeps its
        // flag; SaveSharedRecord is the method that sets it along with the data.
        auto updated =
            ExecuteWithRetry("UPDATE " + table + " SET " + data + " = ? WHERE " + id + " = ?", {sharedData, sharedId});
        if (!updated) return false;
        if (*updated > 0) return true;
        Debug::Log("GameDB Update failed (new id), inserting new row");
        auto inserted =
            ExecuteWithRetry("INSERT INTO " + table + " (" + id + ", " + data + ") VALUES (?, ?)", {sharedId, sharedData});
        return inserted.value_or(0) > 0;
    } catch (const std::exception& e) {
        LogException("SaveSharedState", e);
        return false;
    }
}

bool GameDB::SaveSharedRecord(const std::string& tableName, const std::string& sharedId, const std::string& text,
                              SyncStatus flag) {
    try {
        // One connection for the check and the write: a model saves a row at a time.
        Operation op(*this);
        if (!TableExistsOn(Connection(), tableName)) {
            Debug::LogError("GameDB - Skipping save of non existing shared state table: " + tableName);
            return false;
        }
        const std::string table = QuoteIdentifier(tableName);
        const std::string id = QuoteIdentifier(tableName + "_id");
        const std::string data = QuoteIdentifier(tableName + "_data");
        const std::string sync = QuoteIdentifier(tableName + "_sync");
        // The row is found through the table's id index; a new id is inserted.
        std::optional<int> written = ExecuteWithRetry(
            "UPDATE " + table + " SET " + data + " = ?, " + sync + " = ? WHERE " + id + " = ?",
            {text, Flag(flag), sharedId});
        // The insert runs only when the update succeeded and matched nothing. After a given-up
        // update written is empty, the insert is skipped and the method returns false.
        if (written && *written == 0)
            written = ExecuteWithRetry("INSERT INTO " + table + " (" + id + ", " + data + ", " + sync + ") VALUES (?, ?, ?)",
                                       {sharedId, text, Flag(flag)});
        return written.value_or(0) > 0;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("GameDB SaveSharedState failed: ") + e.what());
        return false;
    }
}

bool GameDB::DeleteSharedRow(const std::string& tableName, const std::string& sharedId) {
    if (!TableExists(tableName)) {
        Debug::LogError("GameDB - Skipping delete from non existing shared state table: " + tableName);
        return false;
    }
    try {
        Operation op(*this);
        auto deleted = ExecuteWithRetry(
            "DELETE FROM " + QuoteIdentifier(tableName) + " WHERE " + QuoteIdentifier(tableName + "_id") + " = ?",
            {sharedId});
        // False for a failed delete and also for an id that had no row.
        return deleted.value_or(0) > 0;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("GameDB DeleteSharedState failed: ") + e.what());
        return false;
    }
}

bool GameDB::ClearSharedTable(const std::string& tableName) {
    if (!TableExists(tableName)) {
        Debug::Log(
            [&] { return "GameDB - Skipping clear of non existing shared state table: " + tableName; });
        return false;
    }
    try {
        Operation op(*this);
        auto deleted = ExecuteWithRetry("DELETE FROM " + QuoteIdentifier(tableName), {});
        Debug::Log([&] {
            return "Clear shared table \"" + tableName + "\" - " + std::to_string(deleted.value_or(0)) +
                   " rows";
        });
        return true;
    } catch (const std::exception& e) {
        Debug::Log([&] { return std::string("GameDB ClearSharedStateData failed: ") + e.what(); });
        return false;
    }
}

// ---------------------------------------------------------------- sync flags

int GameDB::SetSyncStatus(SyncStatus oldStatus, SyncStatus newStatus) {
    try {
        Operation op(*this);
        // Changes the flag by its old value alone, whichever rows carry it. That fits a reset at
        // the start; the overload that takes a batch is for confirming one particular upload.
        auto last = ExecuteWithRetry("UPDATE state SET state_sync = ? WHERE state_sync = ?",
                                     {Flag(newStatus), Flag(oldStatus)});
        for (const auto& table : listStateTables_) {
            const std::string sync = QuoteIdentifier(table + "_sync");
            last = ExecuteWithRetry("UPDATE " + QuoteIdentifier(table) + " SET " + sync + " = ? WHERE " + sync + " = ?",
                                    {Flag(newStatus), Flag(oldStatus)});
        }
        // The count comes from the last statement run, for the last registered shared table or for
        // `state` when none is registered; it is not a sum over the tables.
        return last.value_or(0);
    } catch (const std::exception& e) {
        LogException("SetSyncStatus", e);
        return 0;
    }
}

int GameDB::GetOutdatedData(std::map<std::string, std::string>& outdated) {
    outdated.clear();
    try {
        Operation op(*this);
        static const std::string query = "SELECT state_id, state_data FROM state WHERE state_sync = ?";
        {
            // The block ends the SELECT before the UPDATE below, because a retry in
            // ExecuteWithRetry may close the connection this statement belongs to.
            SqliteStatement statement(Connection(), query);
            statement.Bind(1, Flag(SyncStatus::Outdated));
            while (statement.Step()) {
                std::string id = statement.ColumnText(0);
                std::string data = statement.ColumnText(1);
                if (debugQueries_)
                    Debug::Log([&] { return "GameDB Syncing state to server: id=" + id + " data=" + data; });
                outdated[id] = std::move(data);
            }
        }
        if (debugQueries_)
            Debug::Log([&] {
                return "GameDB GetOutdatedData (got " + std::to_string(outdated.size()) +
                       "state records): " + query;
            });
        if (outdated.empty()) return 0;
        // Marks what was just read as under way, so the next call does not hand it out again. The
        // operation's lock is held from the read to here, so no save through this object can slip
        // in between and be marked without having been read.
        return ExecuteWithRetry("UPDATE state SET state_sync = ? WHERE state_sync = ?",
                                {Flag(SyncStatus::InProgress), Flag(SyncStatus::Outdated)})
            .value_or(0);
    } catch (const std::exception& e) {
        LogException("GetOutdatedData", e);
        return 0;
    }
}

SyncUpdates GameDB::GetOutdatedData() {
    SyncUpdates updates;
    try {
        Operation op(*this);
        // Runs as a nested operation on the same connection and marks the rows of `state`. The
        // loop below then does the same for each registered shared table.
        GetOutdatedData(updates.playerData);
        for (const auto& table : listStateTables_) {
            const std::string quoted = QuoteIdentifier(table);
            const std::string sync = QuoteIdentifier(table + "_sync");
            const std::string query = "SELECT " + QuoteIdentifier(table + "_id") + ", " +
                                      QuoteIdentifier(table + "_data") + " FROM " + quoted + " WHERE " + sync + " = ?";
            std::vector<std::string> rows;
            std::vector<std::string> ids;
            {
                SqliteStatement statement(Connection(), query);
                statement.Bind(1, Flag(SyncStatus::Outdated));
                while (statement.Step()) {
                    std::string id = statement.ColumnText(0);
                    std::string data = statement.ColumnText(1);
                    Debug::Log([&] { return "GameDB Syncing shared to server: id=" + id + " data=" + data; });
                    // rows and ids grow together, so the same index means the same database row in
                    // both. SetSyncStatus pairs them by index and refuses a batch whose sizes
                    // differ.
                    rows.push_back(std::move(data));
                    ids.push_back(std::move(id));
                }
            }
            if (debugQueries_)
                Debug::Log([&] {
                    return "GameDB GetOutdatedData (got " + std::to_string(rows.size()) +
                           "shared records): " + query;
                });
            // A table with nothing to send gets no entry in the maps, and its flags need no
            // update.
            if (rows.empty()) continue;
            ExecuteWithRetry("UPDATE " + quoted + " SET " + sync + " = ? WHERE " + sync + " = ?",
                             {Flag(SyncStatus::InProgress), Flag(SyncStatus::Outdated)});
            updates.listStateData[table] = std::move(rows);
            updates.listStateIds[table] = std::move(ids);
        }
    } catch (const std::exception& e) {
        LogException("GetOutdatedData", e);
    }
    return updates;
}

int GameDB::SetSyncStatus(const SyncUpdates& batch, SyncStatus oldStatus, SyncStatus newStatus) {
    try {
        Operation op(*this);
        int changed = 0;
        for (const auto& [stateId, data] : batch.playerData) {
            // Comparing the data as well keeps changes made during the upload. Say "A" was sent
            // and the player saves "B" meanwhile: the row is Outdated again and does not match.
            // Even if "B" has since been handed out and is InProgress too, its data differs from
            // "A", so confirming "A" leaves it unconfirmed.
            auto affected =
                ExecuteWithRetry("UPDATE state SET state_sync = ? WHERE state_id = ? AND state_sync = ? AND state_data = ?",
                                 {Flag(newStatus), stateId, Flag(oldStatus), data});
            // -1 tells a failure from a batch in which 0 rows matched. Rows changed before the
            // failure stay changed unless the caller runs this inside RunInTransaction.
            if (!affected) return -1;
            changed += *affected;
        }
        for (const auto& [table, rows] : batch.listStateData) {
            if (!TableExistsOn(Connection(), table)) continue;
            const auto ids = batch.listStateIds.find(table);
            // Checked before the loop indexes both lists: without equal sizes an id could be
            // paired with another row's data or read past the end.
            if (ids == batch.listStateIds.end() || ids->second.size() != rows.size()) {
                Debug::LogError("GameDB SetSyncStatus - the batch holds no ids for the rows of " + table);
                return -1;
            }
            const std::string sync = QuoteIdentifier(table + "_sync");
            // The values have to be passed in this order: new flag, id, old flag, data. The text
            // is the same for each row of the table, so it is built once outside the loop.
            const std::string query = "UPDATE " + QuoteIdentifier(table) + " SET " + sync + " = ? WHERE " +
                                      QuoteIdentifier(table + "_id") + " = ? AND " + sync + " = ? AND " +
                                      QuoteIdentifier(table + "_data") + " = ?";
            for (std::size_t i = 0; i < rows.size(); ++i) {
                auto affected = ExecuteWithRetry(query, {Flag(newStatus), ids->second[i], Flag(oldStatus), rows[i]});
                if (!affected) return -1;
                changed += *affected;
            }
        }
        return changed;
    } catch (const std::exception& e) {
        LogException("SetSyncStatus", e);
        return -1;
    }
}

// ---------------------------------------------------------------- editor only

bool GameDB::DeleteConfig(const std::string& configTable, const std::string& configId) {
    Debugger::Assert(engine::Application::isEditor(), "GameDB.DeleteConfig() - can only be used in the editor");
    if (!TableExists(configTable)) {
        Debug::Log([&] { return "GameDB - Skipping delete from non existing config table: " + configTable; });
        return false;
    }
    try {
        Operation op(*this);
        auto deleted = ExecuteWithRetry(
            "DELETE FROM " + QuoteIdentifier(configTable) + " WHERE " + QuoteIdentifier(configTable + "_id") + " = ?",
            {configId});
        // Here both an id that does not exist and a delete given up after its retries count as 0
        // and return false.
        if (deleted.value_or(0) == 0) {
            Debug::Log([&] {
                return "GameDB Delete failed (" + configId + "), config already deleted or did not exist";
            });
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogException("DeleteConfig", e);
        return false;
    }
}

bool GameDB::DeleteAllConfigs(const std::string& configTable) {
    Debugger::Assert(engine::Application::isEditor(), "GameDB.DeleteAllConfigs() - can only be used in the editor");
    if (!TableExists(configTable)) {
        Debug::Log([&] { return "GameDB - Skipping delete from non existing config table: " + configTable; });
        return false;
    }
    try {
        Operation op(*this);
        auto deleted = ExecuteWithRetry("DELETE FROM " + QuoteIdentifier(configTable), {});
        // An empty table gives false too, so false does not mean that rows are left.
        if (deleted.value_or(0) == 0) {
            Debug::Log("GameDB Delete failed, table already empty");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogException("DeleteAllConfigs", e);
        return false;
    }
}

void GameDB::IncrementLocalDBVersion() {
    Debugger::Assert(engine::Application::isEditor(),
                     "GameDB.IncrementLocalDBVersion() - can only be used in the editor");
    try {
        Operation op(*this);
        // Raising the shipped file's version is what makes installed games upgrade: a player at 7
        // who receives a shipped 8 goes through TableCopyFlow at the next start. After InitLocalDB
        // the connection points at the streaming assets file, so that is the file whose number
        // goes up.
        Connection().Run("UPDATE db_version SET db_version_version = db_version_version + 1");
    } catch (const std::exception& e) {
        Debug::Log([&] {
            return std::string("GameDB IncrementLocalDBVersion - no db, assuming version 0.\n") + e.what();
        });
    }
}

}  // namespace Zintar
