// Installing, upgrading and opening the local database file.
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <utility>

#include "CaseName.h"
#include "GameDbFixture.h"
#include "foundation/debug/Debugger.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::GameDB;
using Zintar::SyncStatus;
using zintar::testing::GameDbTest;
namespace fs = std::filesystem;

// Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The empty suffix stands for the database file itself, the others for the files SQLite may keep
// beside it. fs::remove just returns false for a name that is not there, so absent ones do no
// harm.
void RemoveSqliteFiles(const fs::path& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

// The inode tells whether a path still names the same file: writing in place keeps the number,
// renaming another file over the path changes it. Equal bytes alone could not show that.
ino_t Inode(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

// A marker config row that only the file it was written to has.
void AddMarker(const fs::path& file) {
    Zintar::SqliteConnection connection(file, Zintar::SqliteConnection::Mode::ReadWrite, 1000);
    connection.Run("INSERT INTO text_config (text_config_id, text_config_data) VALUES ('marker', '{}')");
}

// Gives the file tests a fixed starting point: the shipped file has version 1, so a test makes an
// upgrade due by setting 2. Nothing is started here, because many tests prepare files or settings
// before the first start.
class GameDBFiles : public GameDbTest {
protected:
    // The cases count versions from 1, whatever number the shipped file carries today.
    void SetUp() override {
        // The base comes first, because the next line writes to the shipped file that the base
        // fixture provides.
        GameDbTest::SetUp();
        SetVersion(Shipped(), 1);
    }
    // Scalar hands the count back as text, hence the comparison with "1". A rebuild takes the
    // config tables from the shipped file, so a marker that is still there means the local file
    // was not rebuilt.
    bool HasMarker() { return Scalar(Local(), "SELECT COUNT(*) FROM text_config WHERE text_config_id = 'marker'") == "1"; }
};

TEST_F(GameDBFiles, FirstStartInstallsTheShippedFileAndUpgradesNothing) {
    // The capture has to exist before Start(), as the messages checked below are logged during the
    // start itself.
    engine::LogCapture log;
    auto db = Start();
    ASSERT_TRUE(fs::exists(Local()));
    // Byte equality shows a plain copy: a start that wrote to the fresh file, even just to reset
    // flags, would break it.
    EXPECT_EQ(ReadBytes(Local()), ReadBytes(Shipped()));
    EXPECT_TRUE(log.Contains("GameDB Not found db:" + Local().string()));
    EXPECT_TRUE(log.Contains("GameDB Found streaming asset: " + Shipped().string() + " version=1"));
    EXPECT_TRUE(log.Contains("GameDB No local DB copy over the source db"));
    EXPECT_FALSE(log.Contains("Found newer version"));
    // The work copy belongs to the upgrade path, so a first install must not leave one.
    EXPECT_FALSE(fs::exists(db->WorkCopyPath()));
    EXPECT_EQ(db->DbPath(), Local().string());
    EXPECT_EQ(db->DbStreamingAsset(), Shipped().string());
}

// Looks at the shipped file alone, with no GameDB started. Other tests rely on these tables, rows
// and counts, so a change of the shipped schema shows here first.
TEST_F(GameDBFiles, ShippedFileHasEveryTableAndFixedRow) {
    auto tables = Column(Shipped(), "SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const char* table : {"db_version", "sync_info", "state", "general_parameter_config", "welk_config",
                              "item_group_config", "level_state", "event_state", "relationship_score_state",
                              "relationship_state", "request_state"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
    // No filter on the type is needed: the indexes of these tables end in _id_index and so do not
    // match a pattern that ends in _config.
    EXPECT_EQ(Column(Shipped(), "SELECT name FROM sqlite_master WHERE name LIKE '%_config'").size(), 23u);
    // The same 13 is the affected-row count expected further down when an update hits the whole
    // state table; a new fixed row changes both numbers.
    EXPECT_EQ(Column(Shipped(), "SELECT state_id FROM state").size(), 13u);
    for (const char* key : {"lastStateUpdate", "lastConfigUpdate", "lastSharedStateUpdate", "lastSharedUpdate",
                            "maxProgress", "createdDate", "configVersion", "playerId"})
        EXPECT_EQ(Scalar(Shipped(), "SELECT COUNT(*) FROM sync_info WHERE sync_info_key = ?", {std::string(key)}), "1")
            << key;
    // The server token never has a place in the file.
    EXPECT_EQ(Scalar(Shipped(), "SELECT COUNT(*) FROM sync_info WHERE sync_info_key = 'token'"), "0");
}

// Two objects run one after the other on the same file, so what the second one reads can only have
// come from the disk.
TEST_F(GameDBFiles, RestartOnTheSameFileKeepsEverything) {
    {
        // The inner scope destroys the first object before the second start, after Terminate() has
        // been called on it.
        auto db = Start();
        ASSERT_TRUE(db->UpdateState("currencyState", R"({"SOFT":5})"));
        ASSERT_TRUE(db->SaveSyncInfo("lastStateUpdate", "2020-01-01T00:00:00Z"));
        db->Terminate();
    }
    engine::LogCapture log;
    auto db = Start();
    // Log texts are compared literally, so the string here has to match the message letter for
    // letter.
    EXPECT_TRUE(log.Contains("GameDB Found db: " + Local().string() + " vesion =1"));
    EXPECT_FALSE(log.Contains("Found newer version"));
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"), R"({"SOFT":5})");
    EXPECT_EQ(db->LoadSyncInfo("lastStateUpdate"), "2020-01-01T00:00:00Z");
    // UpdateState left the row Outdated, and a restart must keep that, or the change would never
    // be collected for upload.
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Outdated));
}

// One row of the version table: the two versions before the second start, the setting, and the
// expected outcome. A local value of 0 means that the db_version row is deleted, not that a 0 is
// stored.
struct VersionCase {
    int local;
    int shipped;
    bool forceReset;
    bool rebuilt;
};

// Deriving from GameDBFiles brings its SetUp along, so every case begins with a shipped version of
// 1 before its own numbers are applied.
class GameDBVersions : public GameDBFiles, public ::testing::WithParamInterface<VersionCase> {};

// Installs a file, marks it, sets both versions and starts again. Whether the marker survives the
// second start tells whether the file was rebuilt, independently of what the log says.
TEST_P(GameDBVersions, LocalFileIsRebuiltOnlyWhenDue) {
    const auto c = GetParam();
    // The file is closed before it is edited through other connections below.
    Start()->Terminate();
    AddMarker(Local());
    if (c.local == 0)
        Sql(Local(), "DELETE FROM db_version");
    else
        SetVersion(Local(), c.local);
    // This must follow the first start: set earlier, the install would already have copied the new
    // version and no upgrade would be due.
    SetVersion(Shipped(), c.shipped);
    // Applied after the install, so that forceReset acts on the second start alone.
    if (c.forceReset) UseDatabaseConfig({{"forceReset", true}});

    engine::LogCapture log;
    auto db = Start();
    EXPECT_EQ(HasMarker(), !c.rebuilt);
    // Checked in both directions: the message must appear when a rebuild is due and must be absent
    // when it is not. A forced reset logs it too, even with equal versions.
    EXPECT_EQ(log.Contains("GameDB Found newer version of database in assest, storing current state and updating new configs"),
              c.rebuilt);
    EXPECT_EQ(log.Contains("GameDB Forcing database reset by local config setting"), c.forceReset);
    if (c.rebuilt) {
        EXPECT_TRUE(log.Contains("GameDB - DB UPDATE DONE to Version " + std::to_string(c.shipped)));
        EXPECT_EQ(db->CheckDBVersion(Local().string()), c.shipped);
    }
}

// The comparison is not a plain "local < shipped": with 0 and 0 the file is rebuilt although
// neither is smaller, and with -1 and 2 it is kept although -1 is smaller. With 3 and 2 the newer
// local file stays, so a downgrade never happens by version.
INSTANTIATE_TEST_SUITE_P(Cases, GameDBVersions,
                         ::testing::Values(VersionCase{0, 0, false, true},    // unreadable version: rebuilt
                                           VersionCase{1, 2, false, true},    // shipped is newer
                                           VersionCase{2, 2, false, false},   // same version
                                           VersionCase{3, 2, false, false},   // local is newer
                                           VersionCase{-1, 2, false, false},  // negative: never by version
                                           VersionCase{-1, 2, true, true},    // ... but by forceReset
                                           VersionCase{2, 2, true, true}),
    [](const auto& info) {
        const auto& c = info.param;
        // The suffix keeps names unique: {2, 2, false} and {2, 2, true} would otherwise both be
        // Local2Shipped2. A local version of -1 puts a minus sign in the text, which gtest does
        // not accept in a test name, so the text goes through CaseName.
        return ::Zintar::testing::CaseName("Local" + std::to_string(c.local) + "Shipped" + std::to_string(c.shipped) +
                                           (c.forceReset ? "ForceReset" : ""));
    });

// Pins the merge rules of an upgrade. State and shared-state rows come from the player's file with
// their flags, config tables come whole from the shipped file, and sync_info is split key by key
// between the two.
TEST_F(GameDBFiles, UpgradeKeepsThePlayersDataAndTakesTheShippedConfig) {
    Start()->Terminate();
    // The flags 0 and 1 differ from the shipped default of 3, so a copy that lost them would show.
    // Flag 2 is avoided, since a start turns it into 1 and would blur the result.
    Sql(Local(),
        "UPDATE state SET state_data = '{\"SOFT\":7}', state_sync = 1 WHERE state_id = 'currencyState';"
        "UPDATE state SET state_data = '{\"x\":1}', state_sync = 0 WHERE state_id = 'mapState';"
        "INSERT INTO level_state VALUES ('L1', '{\"score\":10}', 1);"
        "INSERT INTO level_state VALUES ('L2', '{\"score\":20}', 0);"
        "UPDATE sync_info SET sync_info_value = '2021-05-05T00:00:00Z' WHERE sync_info_key = 'lastStateUpdate';"
        "UPDATE sync_info SET sync_info_value = '40' WHERE sync_info_key = 'maxProgress';"
        "UPDATE sync_info SET sync_info_value = 'local-config-time' WHERE sync_info_key = 'lastConfigUpdate';"
        "UPDATE sync_info SET sync_info_value = 'local-config-version' WHERE sync_info_key = 'configVersion';"
        "INSERT INTO text_config VALUES ('old', '{}');");
    // The new version ships a config row, a new player-state name and new sync values.
    SetVersion(Shipped(), 2);
    // Each insert has an id that the local file lacks, to show what becomes of rows known only to
    // the new version.
    Sql(Shipped(),
        "INSERT INTO text_config VALUES ('new', '{}');"
        "INSERT INTO state VALUES ('newState', '', 3);"
        "INSERT INTO level_state VALUES ('L9', '{\"score\":90}', 3);"
        "UPDATE sync_info SET sync_info_value = 'shipped-config-time' WHERE sync_info_key = 'lastConfigUpdate';"
        "UPDATE sync_info SET sync_info_value = 'shipped-config-version' WHERE sync_info_key = 'configVersion';");

    auto db = Start();
    EXPECT_EQ(db->CheckDBVersion(Local().string()), 2);
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"), R"({"SOFT":7})");
    EXPECT_EQ(StateSync("currencyState"), 1);
    EXPECT_EQ(StateSync("mapState"), 0);
    EXPECT_EQ(StateSync("newState"), 3);  // a state the old file did not know is not lost
    // Id and flag are joined into one string, so a single comparison checks the set of rows and
    // each flag. L1 and L2 come from the player, L9 from the shipped file.
    EXPECT_EQ(Column(Local(), "SELECT level_state_id || '=' || level_state_sync FROM level_state ORDER BY 1"),
              (std::vector<std::string>{"L1=1", "L2=0", "L9=3"}));
    EXPECT_EQ(db->LoadSyncInfo("lastStateUpdate"), "2021-05-05T00:00:00Z");
    EXPECT_EQ(db->LoadSyncInfo("maxProgress"), "40");
    // lastConfigUpdate and configVersion describe the config rows, so they must follow the file
    // those rows came from. The local values would claim a config that is no longer there.
    EXPECT_EQ(db->LoadSyncInfo("lastConfigUpdate"), "shipped-config-time");
    EXPECT_EQ(db->LoadSyncInfo("configVersion"), "shipped-config-version");
    // The row 'old' is gone: config tables are replaced, not merged.
    EXPECT_EQ(Column(Local(), "SELECT text_config_id FROM text_config"), std::vector<std::string>{"new"});
    EXPECT_FALSE(fs::exists(db->WorkCopyPath()));
}

// A download saves its rows by id: every config and shared-state table has its id indexed,
// and a player's file from before the indexes gets them with the upgrade, its state kept.
TEST_F(GameDBFiles, RowsAreFoundByAnIndexedIdAndAnOlderFileGetsTheIndexesWithTheUpgrade) {
    // ESCAPE makes the underscore literal; unescaped it would match any character. The plain state
    // table has no underscore before its name and is left out on purpose. C++ needs each backslash
    // doubled.
    const auto tables = Column(Shipped(),
                               "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "(name LIKE '%\\_config' ESCAPE '\\' OR name LIKE '%\\_state' ESCAPE '\\') ORDER BY name");
    // Guards the comparisons below: two empty lists would be equal and prove nothing.
    ASSERT_GT(tables.size(), 20u);
    // Selects the table that owns each index, not the index name, in the same order as the list
    // above, so the two can be compared directly. A table with two such indexes would appear twice
    // and fail the comparison.
    const auto indexed = [](const fs::path& file) {
        return Column(file, "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE '%\\_id\\_index' "
                            "ESCAPE '\\' ORDER BY tbl_name");
    };
    EXPECT_EQ(indexed(Shipped()), tables);

    // The file of a player of the version before: no indexes, some state of its own.
    Start()->Terminate();
    // Table names cannot be bound as parameters, so the statement is put together as text;
    // level_state, for instance, gives level_state_id_index.
    for (const auto& table : tables) Sql(Local(), "DROP INDEX " + table + "_id_index");
    Sql(Local(),
        "UPDATE state SET state_data = '{\"SOFT\":7}', state_sync = 1 WHERE state_id = 'currencyState';"
        "INSERT INTO level_state VALUES ('L1', '{\"score\":10}', 1);");
    // Makes sure that the old file really has no such index, or finding them after the upgrade
    // would say nothing.
    ASSERT_TRUE(indexed(Local()).empty());
    SetVersion(Shipped(), 2);
    auto db = Start();
    EXPECT_EQ(db->CheckDBVersion(Local().string()), 2);
    EXPECT_EQ(indexed(Local()), tables);
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"), R"({"SOFT":7})");
    EXPECT_EQ(Scalar(Local(), "SELECT level_state_data FROM level_state WHERE level_state_id = 'L1'"), R"({"score":10})");

    // A large download: every row saved once, each update found through the index (the plan
    // below), so the cost grows with the rows, not with their square.
    constexpr int Rows = 5000;
    // One transaction covers all the saves, so the file is committed once and not thousands of
    // times. A save that fails makes the work return false, and nothing is kept.
    ASSERT_TRUE(db->RunInTransaction([&] {
        for (int i = 0; i < Rows; ++i)
            if (!db->SaveConfig("level_config", "row" + std::to_string(i), "{}")) return false;
        // Saves rows 0, 1000, 2000, 3000 and 4000 a second time. These must update the existing
        // rows: inserts would bring the count below to 5005.
        for (int i = 0; i < Rows; i += 1000)
            if (!db->SaveConfig("level_config", "row" + std::to_string(i), "{\"again\":1}")) return false;
        return true;
    }));
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_config WHERE level_config_id LIKE 'row%'"), std::to_string(Rows));
    EXPECT_EQ(Scalar(Local(), "SELECT level_config_data FROM level_config WHERE level_config_id = 'row1000'"),
              R"({"again":1})");
    Zintar::SqliteConnection connection(Local(), Zintar::SqliteConnection::Mode::ReadOnly, 1000);
    // EXPLAIN QUERY PLAN describes the statement without running it, so the two placeholders need
    // no values. Column 3 of its result holds the readable step. Asking for the plan makes the
    // check independent of the machine's speed.
    Zintar::SqliteStatement plan(connection,
                                 "EXPLAIN QUERY PLAN UPDATE level_config SET level_config_data = ? WHERE level_config_id = ?");
    std::string steps;
    while (plan.Step()) steps += plan.ColumnText(3) + "\n";
    EXPECT_NE(steps.find("USING INDEX level_config_id_index"), std::string::npos) << steps;
}

TEST_F(GameDBFiles, FailedTableCopyLeavesTheLocalFileExactlyAsItWas) {
    Start()->Terminate();
    Sql(Local(), "UPDATE state SET state_data = '{\"SOFT\":7}' WHERE state_id = 'currencyState'");
    // The new schema has a required column the old rows cannot fill: the copy fails half-way.
    SetVersion(Shipped(), 2);
    // ALTER TABLE can add a NOT NULL column only with a default, and that default would fill the
    // old rows. So the table is built again without it, through tmp: the shipped rows hold 'x',
    // while a row copied without state_owner breaks the constraint.
    Sql(Shipped(), "ALTER TABLE state ADD COLUMN state_owner TEXT NOT NULL DEFAULT 'x';"
                   "CREATE TABLE tmp AS SELECT * FROM state; DROP TABLE state;"
                   "CREATE TABLE state (state_id TEXT PRIMARY KEY, state_data TEXT, state_sync INTEGER, state_owner TEXT NOT NULL);"
                   "INSERT INTO state SELECT * FROM tmp; DROP TABLE tmp;");
    // Taken after the last edit and before the start. Bytes and inode together show that the file
    // was neither written to nor swapped for another with the same content.
    const std::string before = ReadBytes(Local());
    const auto inode = Inode(Local());

    engine::LogCapture log;
    auto db = Start();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GameDB - DB update failed, the local DB is left as it was"));
    EXPECT_EQ(ReadBytes(Local()), before);
    EXPECT_EQ(Inode(Local()), inode);
    EXPECT_FALSE(fs::exists(db->WorkCopyPath()));
    // The version row also stays at 1, below the shipped 2, so the file does not pass for an
    // upgraded one.
    EXPECT_EQ(db->CheckDBVersion(Local().string()), 1);
}

TEST_F(GameDBFiles, DamagedLocalFileIsKeptAsideAndReplacedByTheShippedOne) {
    // No start has run in this test yet, so the folder has to be made by hand before a file can be
    // put there.
    fs::create_directories(LocalDir());
    { std::ofstream(Local()) << "this is not a database, but somebody's bytes"; }
    engine::LogCapture log;
    auto db = Start();
    // Version 1 can only have come from the shipped file, since the damaged text holds no version.
    EXPECT_EQ(db->CheckDBVersion(Local().string()), 1);
    EXPECT_EQ(ReadBytes(Local().string() + ".damaged"), "this is not a database, but somebody's bytes");
    EXPECT_TRUE(db->UpdateState("currencyState", "{}"));
}

// InitDB is called directly here, so that its false result can be checked.
TEST_F(GameDBFiles, CorruptShippedFileIsNeverInstalled) {
    { std::ofstream(Shipped(), std::ios::trunc) << "garbage"; }
    engine::LogCapture log;
    GameDB db;
    EXPECT_FALSE(db.InitDB());
    // A refused source must leave no local file at all, or the next start would find one and take
    // it for an installed database.
    EXPECT_FALSE(fs::exists(Local()));
    EXPECT_TRUE(log.Contains("GameDB CheckDBVersion - no db, assuming version 0.\n"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GameDB Shipped DB cannot be used"));
}

TEST_F(GameDBFiles, CorruptShippedFileLeavesAnInstalledLocalFileInUse) {
    Start()->Terminate();
    { std::ofstream(Shipped(), std::ios::trunc) << "garbage"; }
    // Read after Terminate(), so the bytes are those of the closed file. The second start must
    // leave them alone, although the shipped file can no longer be read.
    const std::string before = ReadBytes(Local());
    auto db = Start();
    EXPECT_EQ(ReadBytes(Local()), before);
    EXPECT_TRUE(db->UpdateState("currencyState", "{}"));
}

// With neither a shipped nor a local file there is nothing to start from: InitDB answers false and
// logs the error. The same step called directly throws, so InitDB is expected not to let that
// exception out.
TEST_F(GameDBFiles, MissingShippedFile) {
    fs::remove(Shipped());
    {
        engine::LogCapture log;
        GameDB db;
        EXPECT_FALSE(db.InitDB());
        EXPECT_TRUE(log.Contains("GameDB Not found streaing asset:" + Shipped().string()));
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GameDB.DownloadDefaultDB() - not supported."));
        EXPECT_FALSE(fs::exists(Local()));
        EXPECT_THROW(db.DownloadDefaultDB(), std::runtime_error);
    }
}

// A rebuild that is due needs a source. Without one the old file goes on being used, and the last
// check shows that it still takes writes.
TEST_F(GameDBFiles, MissingShippedFileKeepsAnInstalledLocalFile) {
    Start()->Terminate();
    Sql(Local(), "DELETE FROM db_version");  // version 0: a rebuild is due
    fs::remove(Shipped());
    engine::LogCapture log;
    auto db = Start();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GameDB - shipped DB missing, the local DB is kept as it is"));
    EXPECT_TRUE(db->UpdateState("currencyState", "{}"));
}

// With no local file there is nothing to reset, so the setting leads to the same plain copy as a
// normal first start.
TEST_F(GameDBFiles, ForceResetOnFirstStartInstallsTheShippedFile) {
    UseDatabaseConfig({{"forceReset", true}});
    engine::LogCapture log;
    auto db = Start();
    EXPECT_TRUE(log.Contains("GameDB - - Local DB copy doesnt exist - copying over."));
    EXPECT_EQ(ReadBytes(Local()), ReadBytes(Shipped()));
}

// Flag 2 marks rows handed to an upload. No upload outlives the program, so such rows go back to 1
// at the next start and are collected again.
TEST_F(GameDBFiles, RowsLeftInProgressAreOutdatedAfterTheNextStart) {
    Start()->Terminate();
    // The rows cover the state table and two shared-state tables. energyState with flag 0 is the
    // control: it must stay as it is.
    Sql(Local(),
        "UPDATE state SET state_sync = 2 WHERE state_id IN ('currencyState', 'mapState');"
        "UPDATE state SET state_sync = 0 WHERE state_id = 'energyState';"
        "INSERT INTO level_state VALUES ('L1', '{}', 2);"
        "INSERT INTO request_state VALUES ('R1', '{}', 2);");
    auto db = Start();
    EXPECT_EQ(StateSync("currencyState"), 1);
    EXPECT_EQ(StateSync("mapState"), 1);
    EXPECT_EQ(StateSync("energyState"), 0);
    EXPECT_EQ(Scalar(Local(), "SELECT level_state_sync FROM level_state"), "1");
    EXPECT_EQ(Scalar(Local(), "SELECT request_state_sync FROM request_state"), "1");
}

TEST_F(GameDBFiles, AndroidCopiesTheShippedFileOutOfThePackageFirst) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::LogCapture log;
    auto db = Start();
    // From here on the copy is the source: DbStreamingAsset() names it, not the packed file.
    const auto copy = LocalDir() / "AndroidTemp" / "game.db";
    EXPECT_TRUE(log.Contains("GameDB Android: Copied DB from streaming assets to temp folder:" + copy.string()));
    EXPECT_EQ(db->DbStreamingAsset(), copy.string());
    EXPECT_TRUE(fs::exists(Local()));
}

// When the copy fails, the path is not switched to a temp file that does not exist, so messages
// still name the file that was looked for.
TEST_F(GameDBFiles, AndroidWithoutAShippedFileKeepsThePackedPath) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    fs::remove(Shipped());
    engine::LogCapture log;
    GameDB db;
    EXPECT_FALSE(db.InitDB());
    EXPECT_TRUE(log.Contains("GameDB Android: Faield to copy streaing asset to temp folde:" + Shipped().string()));
    EXPECT_EQ(db.DbStreamingAsset(), Shipped().string());
}

TEST_F(GameDBFiles, CheckDBVersionOfAMissingFileIsZero) {
    engine::LogCapture log;
    GameDB db;
    EXPECT_EQ(db.CheckDBVersion((LocalDir() / "nothing.db").string()), 0);
    EXPECT_TRUE(log.Contains("GameDB CheckDBVersion - no db, assuming version 0.\n"));
    // A version check must not create what it looks for: SQLite can create a file on opening it,
    // and an empty one would then pass for a local database.
    EXPECT_FALSE(fs::exists(LocalDir() / "nothing.db"));
}

// The second start takes a new, empty document, so the answer falls back to false and does not
// carry over from the first object.
TEST_F(GameDBFiles, DebugQueriesSwitchComesFromTheDatabaseDocument) {
    UseDatabaseConfig({{"debugQueries", true}});
    EXPECT_TRUE(Start()->DebugQueries());
    UseDatabaseConfig(nlohmann::json::object());
    EXPECT_FALSE(Start()->DebugQueries());
}

// Counts the messages to pin the retry loop: three attempts with two messages each, then a single
// line for giving up and a result of 0.
TEST_F(GameDBFiles, StatementThatAlwaysFailsIsGivenUpAfterThreeAttempts) {
    auto db = Start();
    engine::LogCapture log;
    EXPECT_EQ(db->ExecuteQueryWithLockCheck("UPDATE no_such_table SET x = 1"), 0);
    EXPECT_EQ(log.Count("GameDB Query failed with message: "), 3u);
    EXPECT_EQ(log.Count("GameDB Query failed due error (not fixed): "), 3u);
    EXPECT_EQ(log.Count("GameDB Failed to perform query 3 times. Canceling query.\n"), 1u);
    // A statement that works returns the number of rows it matched, here the 13 fixed state rows.
    // SQLite counts a row even when the new value equals the old.
    EXPECT_EQ(db->ExecuteQueryWithLockCheck("UPDATE state SET state_sync = 0"), 13);
}

TEST_F(GameDBFiles, LockedFileIsRetriedAndNeverCopiedOrDeleted) {
    GameDB::Dependencies deps;
    // Each attempt waits out the busy timeout; 20 ms keeps three failed attempts short, where the
    // usual 1000 ms would take seconds.
    deps.busyTimeoutMs = 20;
    auto db = Start(deps);
    const auto inode = Inode(Local());
    Zintar::SqliteConnection holder(Local(), Zintar::SqliteConnection::Mode::ReadWrite, 0);
    // Taken after the start, which needs the file itself. The exclusive lock shuts out the game's
    // connection until the ROLLBACK below.
    holder.Execute("BEGIN EXCLUSIVE");
    engine::LogCapture log;
    EXPECT_FALSE(db->UpdateState("currencyState", "{}"));
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_TRUE(log.Contains("GameDB Query failed due locked database, attempting to fix #" + std::to_string(attempt)));
    // "not fixed" belongs to errors other than a lock, so its absence shows that the lock was
    // recognised as one.
    EXPECT_FALSE(log.Contains("not fixed"));
    EXPECT_FALSE(fs::exists(Local().string() + "2"));
    EXPECT_EQ(Inode(Local()), inode);
    holder.Execute("ROLLBACK");
    EXPECT_TRUE(db->UpdateState("currencyState", "{}"));
}

// SQLite's default file system for the life of the object, but for its
// sleep: the busy handler's waits run a step of the test's instead, and take
// no time. A lock let go while a writer waits, with no thread and no clock.
class WaitsRunAStep {
public:
    // Copies SQLite's default file system and swaps just the name and the sleep, so real file
    // access goes on unchanged. Connections opened while it is registered use it; those opened
    // earlier keep the one they have.
    explicit WaitsRunAStep(std::function<void()> step) {
        vfs_ = *sqlite3_vfs_find(nullptr);
        vfs_.zName = "zintar-waits-run-a-step";
        // SQLite wants a plain function pointer, so the lambda captures nothing and finds its
        // object through current_. Hence one object at a time.
        vfs_.xSleep = [](sqlite3_vfs*, int microseconds) {
            ++current_->waits_;
            // The step is taken out before it runs, so it runs once, and a wait that happens
            // inside it cannot start it again.
            if (current_->step_) std::exchange(current_->step_, nullptr)();
            // Reports the whole time as slept, so SQLite's count toward the busy timeout moves on
            // although no time has passed.
            return microseconds;
        };
        step_ = std::move(step);
        current_ = this;
        // Comes last, because SQLite may call xSleep from here on and needs step_ and current_ in
        // place. The 1 makes this the default for new connections.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~WaitsRunAStep() {
        sqlite3_vfs_unregister(&vfs_);
        current_ = nullptr;
    }
    // SQLite keeps the address of vfs_, and current_ that of the object, so a copy or a move would
    // leave both pointing at the wrong one.
    WaitsRunAStep(const WaitsRunAStep&) = delete;
    WaitsRunAStep& operator=(const WaitsRunAStep&) = delete;
    int waits() const { return waits_; }

private:
    static inline WaitsRunAStep* current_ = nullptr;
    sqlite3_vfs vfs_{};
    std::function<void()> step_;
    int waits_ = 0;
};

TEST_F(GameDBFiles, BusyTimeoutWaitsForAShortLock) {
    // Declared empty so that the step below can refer to it; the connection is opened only after
    // the start, when the file exists.
    std::optional<Zintar::SqliteConnection> holder;
    // Runs inside the first wait of the blocked write: the lock goes away, SQLite tries again and
    // the write succeeds.
    WaitsRunAStep firstWait([&] { holder->Execute("ROLLBACK"); });
    auto db = Start();  // the game's 1000 ms
    holder.emplace(Local(), Zintar::SqliteConnection::Mode::ReadWrite, 0);
    holder->Execute("BEGIN EXCLUSIVE");
    engine::LogCapture log;
    EXPECT_TRUE(db->UpdateState("currencyState", R"({"a":1})"));
    // Without this check the test would also pass if the lock had never stood in the way. The
    // exact number of waits is left to SQLite.
    EXPECT_GE(firstWait.waits(), 1) << "the write waited for the lock";
    EXPECT_FALSE(log.Contains("GameDB Query failed"));
}

// In the editor the shipped file itself is opened for editing, so changes go straight into it and
// no local copy appears. On another platform the same calls must throw before they do anything.
TEST_F(GameDBFiles, InitLocalDBWorksOnTheShippedFileInTheEditorOnly) {
    {
        GameDB db;
        db.InitLocalDB();
        EXPECT_EQ(db.DbPath(), Shipped().string());
        EXPECT_TRUE(db.SaveConfig("text_config", "t1", "{}"));
        EXPECT_EQ(Scalar(Shipped(), "SELECT COUNT(*) FROM text_config"), "1");
        EXPECT_FALSE(fs::exists(Local()));
        // SetUp stored 1, so one increment gives 2.
        db.IncrementLocalDBVersion();
        EXPECT_EQ(db.CheckDBVersion(Shipped().string()), 2);
        EXPECT_TRUE(db.DeleteConfig("text_config", "t1"));
        engine::LogCapture log;
        // The first delete removed the row, so the second matches nothing. That counts as a
        // failure, as does emptying a table that is already empty.
        EXPECT_FALSE(db.DeleteConfig("text_config", "t1"));
        EXPECT_TRUE(log.Contains("GameDB Delete failed (t1), config already deleted or did not exist"));
        EXPECT_FALSE(db.DeleteAllConfigs("text_config"));
        EXPECT_TRUE(log.Contains("GameDB Delete failed, table already empty"));
        EXPECT_FALSE(db.DeleteConfig("nope_config", "x"));
        EXPECT_TRUE(log.Contains("GameDB - Skipping delete from non existing config table: nope_config"));
    }
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    GameDB db;
    EXPECT_THROW(db.InitLocalDB(), Zintar::AssertionFailedException);
    EXPECT_THROW(db.DeleteConfig("text_config", "t1"), Zintar::AssertionFailedException);
    EXPECT_THROW(db.DeleteAllConfigs("text_config"), Zintar::AssertionFailedException);
    EXPECT_THROW(db.IncrementLocalDBVersion(), Zintar::AssertionFailedException);
}

TEST_F(GameDBFiles, TerminateClosesAndLogs) {
    auto db = Start();
    engine::LogCapture log;
    db->Terminate();
    EXPECT_TRUE(log.Contains("GameDB.Terminate()"));
    // Operations open their own connection again afterwards.
    EXPECT_TRUE(db->UpdateState("currencyState", "{}"));
}


TEST_F(GameDBFiles, AFolderWhereTheFileShouldBeIsKeptAsideAndTheShippedFileInstalled) {
    // The folder gets content of its own, so the check below can tell a rename that keeps it from
    // a delete followed by a new empty folder.
    fs::create_directories(Local() / "somebody's");
    engine::LogCapture log;
    auto db = Start();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "is not a file; kept as " + Local().string() + ".notafile"));
    EXPECT_TRUE(fs::is_directory(Local().string() + ".notafile/somebody's"));
    EXPECT_EQ(ReadBytes(Local()), ReadBytes(Shipped()));
    EXPECT_TRUE(db->UpdateState("currencyState", "{}"));
    EXPECT_FALSE(db->ListStateTables().empty());
}

// A path below a regular file can never be created, whoever runs the test; taking away write
// permission would not stop a privileged user.
TEST_F(GameDBFiles, ADataFolderThatCannotBeWrittenStopsTheStartWithAClearError) {
    const auto folder = engine::Application::persistentDataPath();
    { std::ofstream(folder / "blocker") << "a file where the data folder should be"; }
    engine::Application::SetPersistentDataPath(folder / "blocker" / "data");
    engine::LogCapture log;
    GameDB db;
    EXPECT_FALSE(db.InitDB());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "cannot be written"));
}

// Builds the state a killed process leaves: a half-written database with the journal that can undo
// it. Reading the version has to roll the journal back first, or the test would see 99 and not 1.
TEST_F(GameDBFiles, AHotJournalLeftByAKillIsRolledBackBeforeTheVersionIsRead) {
    Start()->Terminate();
    const fs::path scratch = LocalDir() / "scratch.db";
    fs::copy_file(Local(), scratch);
    {
        // A save cut short: its pages spill into the file while its journal keeps the old ones.
        Zintar::SqliteConnection saving(scratch, Zintar::SqliteConnection::Mode::ReadWrite, 1000);
        // A cache of two pages forces SQLite to write changed pages to the file before the commit.
        // The rows below come to about 600,000 characters, far beyond that cache.
        saving.Execute("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN IMMEDIATE;"
                       "UPDATE db_version SET db_version_version = 99;");
        for (int i = 0; i < 300; ++i)
            saving.Run("INSERT INTO level_state VALUES (?, ?, 0)", {"cut-" + std::to_string(i), std::string(2000, 'x')});
        // No journal would mean no interrupted save, and the rest of the test would prove nothing.
        ASSERT_TRUE(fs::exists(scratch.string() + "-journal"));
        // The files as a kill would leave them: no process holds a lock on the copies.
        fs::copy_file(scratch, Local(), fs::copy_options::overwrite_existing);
        fs::copy_file(scratch.string() + "-journal", Local().string() + "-journal");
        // Undoes the save in the scratch file only; the two copies made above keep their
        // half-written state.
        saving.Execute("ROLLBACK");
    }
    // Done once the connection is out of scope, so that no open file is deleted and no leftover is
    // in the folder at the start below.
    RemoveSqliteFiles(scratch);

    engine::LogCapture log;
    auto db = Start();
    EXPECT_FALSE(log.Contains("assuming version 0")) << "the version check could not roll the journal back";
    EXPECT_FALSE(log.Contains("Found newer version"));
    EXPECT_EQ(db->CheckDBVersion(Local().string()), 1);
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state WHERE level_state_id LIKE 'cut-%'"), "0");
    EXPECT_FALSE(fs::exists(Local().string() + "-journal"));
    EXPECT_FALSE(db->ListStateTables().empty());
}

// Leaves the work copy, its journal and two names in the -mj form SQLite gives to the journal of a
// transaction over several files, with endings of different length, so a cleanup has to go by the
// prefix.
TEST_F(GameDBFiles, AnInterruptedUpgradeLeavesNoWorkCopySuperJournalOrSidecar) {
    Start()->Terminate();
    const std::string work = (LocalDir() / "tempDBCopy.db").string();
    for (const std::string& leftover : {work, work + "-journal", work + "-mj1A2B3C4D", work + "-mj00FF"})
        std::ofstream(leftover) << "left by a kill";
    auto db = Start();
    // rfind with position 0 finds the text just at the start of the name, so this asks that no
    // name in the folder begins with it.
    for (const auto& entry : fs::directory_iterator(LocalDir()))
        EXPECT_EQ(entry.path().filename().string().rfind("tempDBCopy.db", 0), std::string::npos) << entry.path();
    // The cleanup must stop at the work files: the database lies in the same folder.
    EXPECT_TRUE(fs::exists(Local()));
}

}  // namespace
