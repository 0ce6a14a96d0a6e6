// Rows, sync flags and sync information of the game database.
#include <sys/stat.h>

#include <fstream>

#include "GameDbFixture.h"
#include "platform/engine/Debug.h"
#include "platform/secrets/SecretStore.h"

namespace {

using Zintar::GameDB;
using Zintar::RowRead;
using Zintar::SyncStatus;
using zintar::testing::GameDbTest;
namespace fs = std::filesystem;

// The _WITH_DEFAULT mapping lets a key missing from the text keep the value of a default-built
// record, which is why note has a default that can be recognised. GetStateName names the row of
// the state table to load.
struct CurrencyRecord {
    std::map<std::string, int> balances;
    std::string note = "default";
    std::string GetStateName() const { return "currencyState"; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CurrencyRecord, balances, note)
};

// Names a state that the shipped file does not have, to reach the paths for a missing row.
struct UnknownStateRecord {
    int x = 0;
    std::string GetStateName() const { return "noSuchState"; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UnknownStateRecord, x)
};

// LoadConfig gets its table from the record type, through GetTableName. Both fields are text, so a
// number in the JSON makes the mapping fail, which some tests use.
struct ParamRecord {
    std::string id;
    std::string value;
    std::string GetTableName() const { return "general_parameter_config"; }
    std::string GetId() const { return id; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ParamRecord, id, value)
};

// Shared-state calls take table and row id from the record itself. It stays an aggregate, so tests
// can write LevelRecord{"L1", 10}.
struct LevelRecord {
    std::string id;
    int score = 0;
    std::string GetTableName() const { return "level_state"; }
    std::string GetId() const { return id; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LevelRecord, id, score)
};

// The name closes a quoted identifier and brings a second statement along. Pasted into SQL it
// would drop the state table, so the calls must compare it with the tables of the file first.
struct EvilTableRecord {
    std::string id;
    std::string GetTableName() const { return "level_state\"; DROP TABLE state; --"; }
    std::string GetId() const { return id; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EvilTableRecord, id)
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every test gets a started database of its own. A test that needs a restart or other settings
// assigns a new Start() to db, after Terminate() where it edits the file in between.
class GameDBRows : public GameDbTest {
protected:
    void SetUp() override {
        // The base prepares the files that Start() then opens, so the order matters.
        GameDbTest::SetUp();
        db = Start();
    }
    // Reads the flag straight from the file, not through GameDB, so a check does not depend on the
    // code under test. The result is text: "0" updated, "1" outdated, "2" in progress, "3" the
    // column's default.
    std::string LevelSync(const std::string& id) {
        return Scalar(Local(), "SELECT level_state_sync FROM level_state WHERE level_state_id = ?", {id});
    }
    std::unique_ptr<GameDB> db;
};

// ------------------------------------------------------------ player state

TEST_F(GameDBRows, StateRowRoundTripsAndSavesMarkTheFlag) {
    // Empty stored data loads as a blank record.
    auto blank = db->LoadState<CurrencyRecord>();
    // Shipped state rows hold empty text. That is not valid JSON, yet it must load as a default
    // record and not as a failure.
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->balances.empty());
    EXPECT_EQ(blank->note, "default");

    CurrencyRecord record;
    record.balances = {{"SOFT", 10}};
    // Quotes and a whole SQL statement inside the value: they come back unchanged only if the
    // value is treated as data throughout.
    record.note = "it's \"quoted\" ' and ; DROP TABLE state; --";
    ASSERT_TRUE(db->UpdateState("currencyState", Zintar::RecordText(record)));
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Outdated));
    auto loaded = db->LoadState<CurrencyRecord>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->note, record.note);
    EXPECT_EQ(loaded->balances.at("SOFT"), 10);

    // SyncState stores text that came from the server, so the row counts as Updated, where
    // UpdateState marks the same row Outdated.
    ASSERT_TRUE(db->SyncState("currencyState", R"({"balances":{"HARD":1}})"));
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Updated));
    EXPECT_EQ(db->LoadState<CurrencyRecord>()->note, "default");  // a key missing from the text keeps its default
}

TEST_F(GameDBRows, MissingStateRowIsNeverCreatedByAnUpdate) {
    engine::LogCapture log;
    // Starts as Found, so the Missing below must have been written by the call.
    RowRead read = RowRead::Found;
    EXPECT_FALSE(db->LoadState<UnknownStateRecord>(&read));
    EXPECT_EQ(read, RowRead::Missing);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GameDB failed loading state: noSuchState"));
    // An update that matches no row reports false. Creating the row here would let a mistyped name
    // add a state nobody knows.
    EXPECT_FALSE(db->UpdateState("noSuchState", "{}"));
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM state WHERE state_id = 'noSuchState'"), "0");
    // Only the explicit insert adds it, once.
    EXPECT_TRUE(db->InsertState("noSuchState", R"({"x":3})"));
    // The second insert is refused and must not overwrite: the load below still gives 3, not 4.
    EXPECT_FALSE(db->InsertState("noSuchState", R"({"x":4})"));
    // An inserted state counts as a local change and so goes out with the next upload.
    EXPECT_EQ(StateSync("noSuchState"), 1);
    EXPECT_EQ(db->LoadState<UnknownStateRecord>()->x, 3);
}

// The text is valid JSON, but balances is a number where a map is expected. The load answers with
// nothing and Failed, which a caller can tell from Missing and so need not take the player's data
// for absent.
TEST_F(GameDBRows, StateRowThatDoesNotMapLoadsAsNothing) {
    Sql(Local(), "UPDATE state SET state_data = '{\"balances\": 12}' WHERE state_id = 'currencyState'");
    engine::LogCapture log;
    RowRead read = RowRead::Found;
    EXPECT_FALSE(db->LoadState<CurrencyRecord>(&read));
    EXPECT_EQ(read, RowRead::Failed);
    EXPECT_TRUE(log.Contains("GameDB failed loading state: currencyState"));
}

TEST_F(GameDBRows, SetStateDataAsOutdatedTouchesOnlyUpdatedStateRows) {
    // One row for each flag of interest: 0 must become 1, 2 must stay since its upload is under
    // way, and the untouched rewardState keeps 3. The shared row with 0 shows that the call leaves
    // the other tables alone.
    Sql(Local(),
        "UPDATE state SET state_sync = 0 WHERE state_id IN ('currencyState', 'mapState');"
        "UPDATE state SET state_sync = 2 WHERE state_id = 'energyState';"
        "INSERT INTO level_state VALUES ('L1', '{}', 0);");
    engine::LogCapture log;
    EXPECT_TRUE(db->SetStateDataAsOutdated());
    EXPECT_TRUE(log.Contains("GameDB - set all updated states as outdated to force sync of all states"));
    EXPECT_EQ(StateSync("currencyState"), 1);
    EXPECT_EQ(StateSync("mapState"), 1);
    EXPECT_EQ(StateSync("energyState"), 2);
    EXPECT_EQ(StateSync("rewardState"), 3);
    EXPECT_EQ(LevelSync("L1"), "0");
}

// ------------------------------------------------------------ config tables

TEST_F(GameDBRows, ConfigRowsLoadInTableOrderAndSavesUpdateOrInsert) {
    // Only the test's own rows, not the shipped parameters.
    Sql(Local(), "DELETE FROM general_parameter_config");
    EXPECT_TRUE(db->SaveConfig("general_parameter_config", "b", R"({"id":"b","value":"1"})"));
    EXPECT_TRUE(db->SaveConfig("general_parameter_config", "a", R"({"id":"a","value":"it's"})"));
    // Saves "b" a second time. The row is updated in place, so it still comes before "a" and the
    // table has two rows, not three.
    EXPECT_TRUE(db->SaveConfig("general_parameter_config", "b", R"({"id":"b","value":"2"})"));
    auto rows = db->LoadConfig<ParamRecord>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "b");
    EXPECT_EQ(rows[0].value, "2");
    EXPECT_EQ(rows[1].value, "it's");
}

TEST_F(GameDBRows, SaveConfigToAMissingTableWritesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(db->SaveConfig("nope_config", "a", "{}"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "GameDB - Skipping save of non existing config table: nope_config"));
    const std::string before = ReadBytes(Local());
    // The name is compared with the tables of the file before any SQL is made from it, so the call
    // fails without changing a byte.
    EXPECT_FALSE(db->SaveConfig("state; DROP TABLE state", "a", "{}"));
    EXPECT_EQ(ReadBytes(Local()), before);
}

// Config loads as a whole or not at all: the good row "a" is not returned on its own, since a
// partly loaded table could pass for the full one. Shared-state rows are handled differently, with
// bad ones skipped one by one.
TEST_F(GameDBRows, OneConfigRowThatDoesNotMapEmptiesTheResult) {
    db->SaveConfig("general_parameter_config", "a", R"({"id":"a"})");
    db->SaveConfig("general_parameter_config", "b", R"({"id":5})");
    engine::LogCapture log;
    EXPECT_TRUE(db->LoadConfig<ParamRecord>().empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "ParamRecord:GameDB Loading config item failed by model exception:\nException message: "));
}

TEST_F(GameDBRows, ConfigRowTextCannotSpillIntoTheNextRow) {
    // Two records' worth of text in one row is not two records.
    db->SaveConfig("general_parameter_config", "a", R"({"id":"a"},{"id":"b"})");
    // If the row texts were joined with commas into one array, this text would parse as two
    // records. Read by itself it is not valid JSON, so the row fails and the result is empty.
    EXPECT_TRUE(db->LoadConfig<ParamRecord>().empty());
}

// A save updates first and inserts when no row matched. An update that failed must not be taken
// for one that matched nothing, or the insert would add a second row with the same id.
TEST_F(GameDBRows, GivenUpUpdateDoesNotInsertADuplicate) {
    ASSERT_TRUE(db->SaveConfig("text_config", "a", "{\"v\":1}"));
    // Every update of this table fails from now on.
    Sql(Local(), "CREATE TRIGGER refuse BEFORE UPDATE ON text_config BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(db->SaveConfig("text_config", "a", "{\"v\":2}"));
    EXPECT_EQ(Column(Local(), "SELECT text_config_data FROM text_config"), std::vector<std::string>{"{\"v\":1}"});

    Sql(Local(), "INSERT INTO level_state VALUES ('L1', '{}', 0);"
                 "CREATE TRIGGER refuse2 BEFORE UPDATE ON level_state BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(db->SaveSharedState("level_state", "L1", "{\"score\":1}"));
    // One row left means that the shared-state path makes the same distinction between "failed"
    // and "not found".
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state"), "1");
}

// ------------------------------------------------------------ shared-state tables

TEST_F(GameDBRows, ServerSharedRowsKeepTheirFlag) {
    engine::LogCapture log;
    // The first save finds no row and inserts; the second, further down, updates. Neither names
    // the sync column, so a new row gets the default and an old one keeps its flag.
    EXPECT_TRUE(db->SaveSharedState("level_state", "L1", R"({"id":"L1","score":1})"));
    EXPECT_TRUE(log.Contains("GameDB Update failed (new id), inserting new row"));
    EXPECT_EQ(LevelSync("L1"), "3");  // the column's default, out of uploads
    // Makes the row look like a local change that waits for upload, which the next server save
    // must not cancel.
    Sql(Local(), "UPDATE level_state SET level_state_sync = 1");
    EXPECT_TRUE(db->SaveSharedState("level_state", "L1", R"({"id":"L1","score":2})"));
    EXPECT_EQ(LevelSync("L1"), "1");
    EXPECT_EQ(db->LoadSharedState<LevelRecord>().at(0).score, 2);
    EXPECT_FALSE(db->SaveSharedState("nope_state", "x", "{}"));
}

// Covers the two local saves: UpdateSharedState leaves 1 for the next upload, SyncSharedState
// leaves 0.
TEST_F(GameDBRows, LocalSharedSavesMarkOutdatedAndBadRowsAreSkipped) {
    EXPECT_TRUE(db->UpdateSharedState(LevelRecord{"L1", 10}));
    EXPECT_EQ(LevelSync("L1"), "1");
    EXPECT_TRUE(db->SyncSharedState(LevelRecord{"L1", 11}));
    EXPECT_EQ(LevelSync("L1"), "0");
    // Placed between L1 and L2, so that the skip is tested in the middle of the table and not at
    // its end.
    Sql(Local(), "INSERT INTO level_state VALUES ('bad', 'not json', 0);");
    EXPECT_TRUE(db->UpdateSharedState(LevelRecord{"L2", 20}));
    // Two saves of L1 have left one row: the second found the first by its id.
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state WHERE level_state_id = 'L1'"), "1");

    engine::LogCapture log;
    auto rows = db->LoadSharedState<LevelRecord>();
    // Three rows are stored and two come back, in table order: L1 with its second score of 11,
    // then L2.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 11);
    EXPECT_EQ(rows[1].id, "L2");
    EXPECT_TRUE(log.Contains("GameDB Loading shared item failed by  exception:\nException message: "));
    EXPECT_TRUE(log.Contains("\nSkipped item: not json"));
}

TEST_F(GameDBRows, DeleteAndClearSharedRows) {
    db->UpdateSharedState(LevelRecord{"L1", 1});
    db->UpdateSharedState(LevelRecord{"L2", 2});
    db->UpdateSharedState(LevelRecord{"L3", 3});
    // The record is matched by table and id alone: the score of 0 differs from the stored 2 and
    // the row still goes. Deleting it again matches nothing and answers false.
    EXPECT_TRUE(db->DeleteSharedState(LevelRecord{"L2", 0}));
    EXPECT_FALSE(db->DeleteSharedState(LevelRecord{"L2", 0}));
    engine::LogCapture log;
    EXPECT_TRUE(db->ClearSharedStateData<LevelRecord>());
    // Three rows were saved and one deleted, which leaves the 2 in the message.
    EXPECT_TRUE(log.Contains("Clear shared table \"level_state\" - 2 rows"));
    EXPECT_TRUE(db->LoadSharedState<LevelRecord>().empty());
}

TEST_F(GameDBRows, TableNamesFromRecordsMustNameATableOfTheFile) {
    EXPECT_FALSE(db->UpdateSharedState(EvilTableRecord{"x"}));
    EXPECT_FALSE(db->DeleteSharedState(EvilTableRecord{"x"}));
    EXPECT_FALSE(db->ClearSharedStateData<EvilTableRecord>());
    EXPECT_TRUE(db->LoadSharedState<EvilTableRecord>().empty());
    EXPECT_FALSE(db->RegisterAndInitSharedState("level_state\"; DROP TABLE state; --"));
    // The name asked to drop this table, so its presence shows that none of the calls above ran
    // that text.
    EXPECT_TRUE(db->TableExists("state"));
}

TEST_F(GameDBRows, RegisteringSharedTables) {
    // The list is sorted by name and leaves out the plain state table, which holds the player's
    // fixed rows and is not a shared table.
    EXPECT_EQ(db->ListStateTables(), (std::vector<std::string>{"event_state", "level_state", "relationship_score_state",
                                                                "relationship_state", "request_state"}));
    EXPECT_FALSE(db->RegisterAndInitSharedState("level_state"));
    // Created after the start, so the database does not know this table yet. The flag 2 is there
    // to be reset.
    Sql(Local(), "CREATE TABLE team_member_state (team_member_state_id TEXT, team_member_state_data TEXT,"
                 " team_member_state_sync INTEGER DEFAULT 3);"
                 "INSERT INTO team_member_state VALUES ('m1', '{}', 2);");
    // Registering does for this table what the start does for the known ones: rows left in
    // progress go from 2 to 1.
    EXPECT_TRUE(db->RegisterAndInitSharedState("team_member_state"));
    EXPECT_EQ(Scalar(Local(), "SELECT team_member_state_sync FROM team_member_state"), "1");
    EXPECT_FALSE(db->RegisterAndInitSharedState("team_member_state"));
    // Once registered, the table takes part in the collection, and its row is outdated after the
    // reset.
    EXPECT_EQ(db->GetOutdatedData().listStateData.count("team_member_state"), 1u);
    // A name without a table in the file cannot be registered, so the later loops over these
    // tables meet real ones only.
    EXPECT_FALSE(db->RegisterAndInitSharedState("no_such_state"));
    EXPECT_EQ(db->GetAllConfigTableNames().size(), 23u);
}

// ------------------------------------------------------------ the upload flow

TEST_F(GameDBRows, NothingOutdatedCollectsNothingAndChangesNoFlag) {
    // With the shipped 3 and this 0, neither of the two flags that stay out of uploads may be
    // collected or changed.
    Sql(Local(), "INSERT INTO level_state VALUES ('L1', '{}', 0);");
    auto batch = db->GetOutdatedData();
    EXPECT_TRUE(batch.playerData.empty());
    EXPECT_TRUE(batch.listStateData.empty());
    EXPECT_EQ(StateSync("currencyState"), 3);
    EXPECT_EQ(LevelSync("L1"), "0");
    // Filled with a stale entry, to show that the map is emptied even when there is nothing to put
    // in.
    std::map<std::string, std::string> outdated{{"stale", "x"}};
    EXPECT_EQ(db->GetOutdatedData(outdated), 0);
    EXPECT_TRUE(outdated.empty());
}

// Follows the flags through one upload: 1 is collected and becomes 2, and the confirmation turns 2
// into 0. energyState and L2 begin at 0 and must not appear in the batch.
TEST_F(GameDBRows, UploadCollectsMarksAndConfirms) {
    ASSERT_TRUE(db->UpdateState("currencyState", R"({"SOFT":1})"));
    ASSERT_TRUE(db->UpdateState("mapState", R"({"m":1})"));
    ASSERT_TRUE(db->SyncState("energyState", R"({"e":1})"));
    ASSERT_TRUE(db->UpdateSharedState(LevelRecord{"L1", 5}));
    ASSERT_TRUE(db->SyncSharedState(LevelRecord{"L2", 6}));

    engine::LogCapture log;
    auto batch = db->GetOutdatedData();
    EXPECT_EQ(batch.playerData, (std::map<std::string, std::string>{{"currencyState", R"({"SOFT":1})"},
                                                                     {"mapState", R"({"m":1})"}}));
    ASSERT_EQ(batch.listStateData.size(), 1u);
    EXPECT_EQ(batch.listStateData.at("level_state"), std::vector<std::string>{R"({"id":"L1","score":5})"});
    EXPECT_TRUE(log.Contains(R"(GameDB Syncing shared to server: id=L1 data={"id":"L1","score":5})"));
    EXPECT_EQ(StateSync("currencyState"), 2);
    EXPECT_EQ(StateSync("energyState"), 0);
    EXPECT_EQ(LevelSync("L1"), "2");

    // A change while the upload is under way goes into the next upload.
    ASSERT_TRUE(db->UpdateState("mapState", R"({"m":2})"));
    // mapState was changed after the collection, so its flag is 1 again and this step from 2 to 0
    // passes it by. That is how a change made during the upload is not lost. The result counts the
    // last table only, so 0 does not mean that nothing was confirmed.
    EXPECT_EQ(db->SetSyncStatus(SyncStatus::InProgress, SyncStatus::Updated), 0);  // last table: request_state
    EXPECT_EQ(StateSync("currencyState"), 0);
    EXPECT_EQ(StateSync("mapState"), 1);
    EXPECT_EQ(LevelSync("L1"), "0");
    // The next batch holds just the newer text of mapState; what was confirmed is not sent twice.
    auto next = db->GetOutdatedData();
    EXPECT_EQ(next.playerData, (std::map<std::string, std::string>{{"mapState", R"({"m":2})"}}));
    EXPECT_TRUE(next.listStateData.empty());
}

// This overload returns the number of rows it marked and puts their texts in the map, so the two
// counts must agree.
TEST_F(GameDBRows, StateHalfOfTheCollectionCountsWhatItMarked) {
    db->UpdateState("currencyState", "{}");
    db->UpdateState("rewardState", "{}");
    std::map<std::string, std::string> outdated;
    EXPECT_EQ(db->GetOutdatedData(outdated), 2);
    EXPECT_EQ(outdated.size(), 2u);
    EXPECT_EQ(StateSync("rewardState"), 2);
}

// ------------------------------------------------------------ sync information

TEST_F(GameDBRows, SyncInfoReadsAndWritesExistingKeysOnly) {
    // Values are stored and returned as plain text, with no check of their form; other tests save
    // words where a time stands here.
    EXPECT_TRUE(db->SaveSyncInfo("lastStateUpdate", "2020-02-02T00:00:00Z"));
    EXPECT_EQ(db->LoadSyncInfo("lastStateUpdate"), "2020-02-02T00:00:00Z");
    EXPECT_EQ(db->LoadSyncInfo("maxProgress"), "0");
    engine::LogCapture log;
    // A missing key reads as empty text, just as an empty value does; the logged error tells the
    // two apart.
    EXPECT_EQ(db->LoadSyncInfo("noSuchKey"), "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Missing key in sync_info table :noSuchKey"));
    // Saving updates existing rows and never adds one, so the set of keys stays the one in the
    // file.
    EXPECT_FALSE(db->SaveSyncInfo("noSuchKey", "x"));
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM sync_info WHERE sync_info_key = 'noSuchKey'"), "0");
}

TEST_F(GameDBRows, ServerTokenLivesInTheSecretStoreAndNeverInLogsOrTheFile) {
    // Turns on the logging of statements, where a value would be most likely to leak. The setting
    // is read at the start, hence the new one.
    UseDatabaseConfig({{"debugQueries", true}});
    db = Start();
    const std::string token = "tok-5f1e9a-secret";
    engine::LogCapture log;
    EXPECT_TRUE(db->SaveSyncInfo("token", token));
    EXPECT_EQ(db->LoadSyncInfo("token"), token);
    EXPECT_TRUE(db->SaveSyncInfo("lastStateUpdate", "value-in-save"));
    EXPECT_EQ(db->LoadSyncInfo("lastStateUpdate"), "value-in-save");
    db->Terminate();

    // Goes through every captured entry, not just the expected messages, so a leak in any of them
    // is found.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
    // Statements are logged with their placeholders, never with what was bound.
    EXPECT_TRUE(log.Contains("GameDB Activated query (affected 1 rows):\nUPDATE sync_info SET sync_info_value = ? WHERE sync_info_key = ?"));
    EXPECT_TRUE(log.Contains("GameDB Loaded sync info: \"lastStateUpdate\"=\"value-in-save\""));
    // Searches the raw file and not the table, which also covers bytes that a query would no
    // longer return.
    EXPECT_EQ(ReadBytes(Local()).find(token), std::string::npos);

    const auto secrets = engine::Application::persistentDataPath() / secrets::FileSecretStore::FileName;
    struct stat st {};
    ASSERT_EQ(::stat(secrets.c_str(), &st), 0);
    // The mask drops the file type from st_mode; what is left must be read and write for the owner
    // and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A restart reads the same token; clearing it leaves nothing behind.
    auto again = Start();
    EXPECT_EQ(again->LoadSyncInfo("token"), token);
    EXPECT_TRUE(again->SaveSyncInfo("token", ""));
    EXPECT_EQ(again->LoadSyncInfo("token"), "");
    EXPECT_EQ(ReadBytes(secrets).find(token), std::string::npos);
}

TEST_F(GameDBRows, TokenKeptInTheClearByAnOlderFileMovesToTheSecretStore) {
    db->Terminate();
    // The shipped file has no token row, so an older file is imitated by adding one.
    Sql(Local(), "INSERT INTO sync_info VALUES ('token', 'legacy-token-77');");
    db = Start();
    EXPECT_EQ(db->LoadSyncInfo("token"), "legacy-token-77");
    // The row stays but is emptied, so the token is kept in one place. The second half of the test
    // can therefore use UPDATE.
    EXPECT_EQ(Scalar(Local(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = 'token'"), "");

    // Also across an upgrade, which takes the shipped file's rows.
    db->Terminate();
    // Empties the secret store first; otherwise the token read after the upgrade could be the one
    // kept there before.
    ASSERT_TRUE(db->SaveSyncInfo("token", ""));
    Sql(Local(), "UPDATE sync_info SET sync_info_value = 'legacy-token-88' WHERE sync_info_key = 'token';");
    // This fixture does not set the shipped version to 1, so the next higher number is worked out
    // from the file.
    const int upgraded = db->CheckDBVersion(Shipped().string()) + 1;  // a shipped file newer than the player's
    SetVersion(Shipped(), upgraded);
    db = Start();
    EXPECT_EQ(db->CheckDBVersion(Local().string()), upgraded);
    EXPECT_EQ(db->LoadSyncInfo("token"), "legacy-token-88");
    EXPECT_EQ(ReadBytes(Local()).find("legacy-token-88"), std::string::npos);
}


TEST_F(GameDBRows, ATokenThatIsNotUtf8NeverStaysInTheClearNorStopsAnUpgrade) {
    // Saved by the game: refused, nothing thrown, nothing left beside the secret file.
    bool saved = true;
    // The byte FF cannot occur in UTF-8. The dash after it ends the hex escape; a hex digit there
    // would be read as part of it. saved starts as true, so the false below must come from the
    // call.
    EXPECT_NO_THROW(saved = db->SaveSyncInfo("token", "BAD-\xFF-TOKEN"));
    EXPECT_FALSE(saved);
    const auto secrets = engine::Application::persistentDataPath() / secrets::FileSecretStore::FileName;
    EXPECT_FALSE(std::filesystem::exists(secrets.string() + ".new"));

    // Kept in the clear by an older file: dropped with an error, the player signs in again.
    db->Terminate();
    // The cast turns the blob into text without changing or checking its bytes, so SQLite stores a
    // value that is not valid UTF-8.
    Sql(Local(), "INSERT INTO sync_info VALUES ('token', CAST(X'4241442DFF2D544F4B454E' AS TEXT));");
    engine::LogCapture log;
    db = Start();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "it is dropped from the database and the player signs in again"));
    EXPECT_EQ(Scalar(Local(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = 'token'"), "");
    EXPECT_EQ(db->LoadSyncInfo("token"), "");

    // The same across an upgrade: the upgrade completes and the token stays out of the new file.
    db->Terminate();
    Sql(Local(), "UPDATE sync_info SET sync_info_value = CAST(X'4241442DFF2D544F4B454E' AS TEXT) WHERE sync_info_key = 'token';");
    const int upgraded = db->CheckDBVersion(Shipped().string()) + 1;  // a shipped file newer than the player's
    SetVersion(Shipped(), upgraded);
    // The earlier start logged errors as well; clearing them makes sure that the message below
    // belongs to the upgrade.
    log.Clear();
    db = Start();
    EXPECT_EQ(db->CheckDBVersion(Local().string()), upgraded);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the server token of the old database cannot be kept"));
    // The old file held the token in the clear, so this also checks that the upgrade did not carry
    // its bytes into the new one.
    EXPECT_EQ(ReadBytes(Local()).find("BAD-\xFF-TOKEN"), std::string::npos);
    EXPECT_EQ(db->LoadSyncInfo("token"), "");
}

}  // namespace

namespace {

TEST_F(GameDBRows, ATransactionKeepsAllOfItsWritesOrNone) {
    // Reads through the test's own access to the file, so it sees what was committed and not what
    // a transaction still holds back.
    const auto StoredState = [](const std::string& stateId) {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {stateId});
    };
    std::vector<std::string> written;
    // Kept: every write, with the state names it wrote.
    EXPECT_TRUE(db->RunInTransaction(
        [&] { return db->UpdateState("currencyState", "{\"a\":1}") && db->UpdateState("energyState", "{\"b\":1}"); },
        &written));
    // The names come in the order of the writes, so a caller can tell which states the transaction
    // touched.
    EXPECT_EQ(written, (std::vector<std::string>{"currencyState", "energyState"}));
    EXPECT_EQ(StoredState("currencyState"), "{\"a\":1}");

    // A write that fails (here a trigger) rolls back the writes before it, and is not retried.
    Sql(Local(), "CREATE TRIGGER fail BEFORE UPDATE ON state WHEN NEW.state_id = 'energyState' "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    engine::LogCapture log;
    EXPECT_FALSE(db->RunInTransaction(
        [&] {
            // Both results are ignored and the work answers true, so the transaction has to
            // remember the failed write by itself.
            db->UpdateState("currencyState", "{\"a\":2}");
            db->UpdateState("energyState", "{\"b\":2}");
            return true;
        },
        &written));
    // Two names and not four: a second call with the same list does not add to the first call's
    // names.
    EXPECT_EQ(written, (std::vector<std::string>{"currencyState", "energyState"}));
    EXPECT_EQ(StoredState("currencyState"), "{\"a\":1}");
    // Repeating one statement inside a transaction could not bring back the writes before it, so
    // the usual three attempts are left out here.
    EXPECT_FALSE(log.Contains("attempting to fix"));
    Sql(Local(), "DROP TRIGGER fail");

    // Work that answers false, or a joined inner call that fails, keeps nothing either.
    EXPECT_FALSE(db->RunInTransaction([&] { return db->UpdateState("currencyState", "{\"a\":3}") && false; }));
    // The inner call joins the open transaction. Its false dooms the whole, although the outer
    // work ignores it and answers true.
    EXPECT_FALSE(db->RunInTransaction([&] {
        db->UpdateState("currencyState", "{\"a\":4}");
        db->RunInTransaction([] { return false; });
        return true;
    }));
    // Still the value of the first, committed transaction: neither 3 nor 4 was kept.
    EXPECT_EQ(StoredState("currencyState"), "{\"a\":1}");
    // After them the file takes ordinary writes again.
    EXPECT_TRUE(db->UpdateState("currencyState", "{\"a\":5}"));
    EXPECT_EQ(StoredState("currencyState"), "{\"a\":5}");
}

}  // namespace
