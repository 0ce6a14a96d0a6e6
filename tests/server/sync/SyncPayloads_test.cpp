// Download and upload payloads against a real game database: what a reply
// writes, that a reply is refused whole before anything is written, that the
// rows and stamps of a reply are kept together, and that an upload confirms
// only the rows of its own batch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "../../data/db/GameDbFixture.h"
#include "platform/engine/Debug.h"
#include "server/sync/SyncPayloads.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Fixture for tests that run a reply through the two steps the payload code has: reading the text
// into a reply object or a reason, then applying that object to the database. Writes go through
// db, while the static readers below query the tables with plain SQL through Local(), so an
// expectation looks at the stored text and not at anything the applying code reports. GoogleTest
// builds a new fixture for each test, so db is started anew every time.
class SyncPayloadsTest : public zintar::testing::GameDbTest {
protected:
    // GoogleTest calls only this override, so the base set-up has to be called by hand, and before
    // Start().
    void SetUp() override {
        GameDbTest::SetUp();
        db = Start();
        db->RegisterAndInitSharedState("level_state");  // the start may have registered it already
        db->RegisterAndInitSharedState("event_state");  // the start may have registered it already
    }

    static std::string Info(const std::string& key) {
        return Scalar(Local(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = ?", {key});
    }
    static std::string State(const std::string& id) {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {id});
    }
    static std::string Config(const std::string& table, const std::string& id) {
        return Scalar(Local(), "SELECT " + table + "_data FROM " + table + " WHERE " + table + "_id = ?", {id});
    }
    static std::string Shared(const std::string& table, const std::string& id) {
        return Scalar(Local(), "SELECT " + table + "_data FROM " + table + " WHERE " + table + "_id = ?", {id});
    }
    // std::stoi throws on text that does not begin with a number, so call this only for a row that
    // exists.
    static int SharedSync(const std::string& table, const std::string& id) {
        return std::stoi(
            Scalar(Local(), "SELECT " + table + "_sync FROM " + table + " WHERE " + table + "_id = ?", {id}));
    }

    // Dumps the reply to text first, so that a test goes through the same reader as a reply that
    // arrived as text. ADD_FAILURE records the reason but does not return; std::get then throws on
    // the wrong alternative, which ends the test.
    DownloadReply Download(const json& reply) {
        auto read = ReadDownloadReply(reply.dump());
        if (auto* reason = std::get_if<std::string>(&read)) ADD_FAILURE() << *reason;
        return std::get<DownloadReply>(read);
    }

    std::unique_ptr<GameDB> db;
};

TEST_F(SyncPayloadsTest, ADownloadWritesConfigsSharedRowsStatesAndStamps) {
    // Lower than the 12 in the reply, so the download has to replace it.
    ASSERT_TRUE(db->SaveSyncInfo("maxProgress", "7"));
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":3})"));  // local, not yet uploaded
    // Brace depth decides the JSON type here: a list made up only of pairs that start with a
    // string becomes an object, and one more pair of braces around it makes an array of rows.
    const json reply = {
        {"lastStateUpdate", "2026-01-02T03:04:05Z"},
        {"lastConfigUpdate", "2026-01-01T00:00:00Z"},
        {"lastSharedStateUpdate", "2026-01-02T00:00:00Z"},
        {"createdDate", "2025-12-31"},
        {"maxProgress", 12},
        {"gameData",
         {{"item_config",
           {{{"id", "Hat"}, {"index", 1}},
            // A wrapped row: base64 of {"index":2}; its id is a number.
            {{"id", 5}, {"data", Base64Encode(R"({"index":2})")}}}},
          {"achievement_config", json::array()},
          {"no_such_config", {{{"id", "x"}}}}}},
        {"sharedData", {{"level_state", {{{"id", "L1"}, {"stars", 3}}}}}},
        {"listStateData", {{"event_state", {{{"id", "E1"}, {"score", 9}}}}}},
        {"playerData",
         {{"progressState", {{"maxLevel", 20}}}, {"currencyState", json::object()},
          {"energyState", {{"data", Base64Encode(R"({"lives":4})")}}}}},
    };
    AppliedNames names;
    std::string reason;
    engine::LogCapture log;
    ASSERT_TRUE(ApplyDownload(*db, Download(reply), names, reason)) << reason;

    // Each table with rows is announced once, before its rows.
    for (const char* table : {"item_config", "no_such_config"})
        EXPECT_EQ(log.Count(std::string("Got config updates for config: ") + table), 1u) << table;
    for (const char* table : {"level_state", "event_state"})
        EXPECT_EQ(log.Count(std::string("Got sharedItem updates for sharedItem: ") + table), 1u) << table;
    const auto lines = log.Lines(engine::LogChannel::Message);
    // Gives the index of the first line holding the text, or lines.size() when there is none. A
    // missing text on the left of EXPECT_LT therefore fails, since no index is greater than
    // lines.size().
    const auto at = [&lines](std::string_view text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        return lines.size();
    };
    EXPECT_LT(at("Got config updates for config: item_config"), at("Saving config: table=item_config id=Hat"));
    // nlohmann::json keeps object keys sorted, so item_config is handled in full before
    // no_such_config starts.
    EXPECT_LT(at("Saving config: table=item_config id=5"), at("Got config updates for config: no_such_config"));
    EXPECT_LT(at("Got sharedItem updates for sharedItem: level_state"), at("Saving sharedItem: table=level_state"));

    EXPECT_EQ(Config("item_config", "Hat"), R"({"id":"Hat","index":1})");
    // A wrapped row is stored as its decoded data alone, so the id is not in the text as it is for
    // Hat. The numeric id 5 becomes the text key "5".
    EXPECT_EQ(Config("item_config", "5"), R"({"index":2})");
    EXPECT_EQ(Shared("level_state", "L1"), R"({"id":"L1","stars":3})");
    EXPECT_EQ(Shared("event_state", "E1"), R"({"id":"E1","score":9})");
    // The device's change not yet uploaded wins over the server's copy and still waits for its upload.
    EXPECT_EQ(State("progressState"), R"({"maxLevel":3})");
    // Still Outdated, so the next GetOutdatedData picks the row up. Marking it Updated here would
    // lose the device's change without ever sending it.
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(State("energyState"), R"({"lives":4})");
    EXPECT_EQ(Info("lastStateUpdate"), "2026-01-02T03:04:05Z");
    EXPECT_EQ(Info("lastConfigUpdate"), "2026-01-01T00:00:00Z");
    EXPECT_EQ(Info("lastSharedStateUpdate"), "2026-01-02T00:00:00Z");
    EXPECT_EQ(Info("createdDate"), "2025-12-31");
    EXPECT_EQ(Info("maxProgress"), "12");

    // One entry per row; a table the database lacks is still named; an empty object state is not.
    EXPECT_EQ(names.configs, (std::vector<std::string>{"item_config", "item_config", "no_such_config"}));
    // The sharedData section comes before listStateData; sorting by table name would have put
    // event_state first.
    EXPECT_EQ(names.shared, (std::vector<std::string>{"level_state", "event_state"}));
    // progressState is missing because the local change was kept, so nothing of the server's copy
    // was written for it.
    EXPECT_EQ(names.states, (std::vector<std::string>{"energyState"}));
}

// Runs one player state and one shared row through each sync flag, as both kinds must follow the
// same rule: Outdated and InProgress rows hold a change the server has not confirmed, and only
// LocalChanges::Replaced lets a download overwrite an Outdated one.
TEST_F(SyncPayloadsTest, ARowTheDeviceHasNotHadConfirmedKeepsItsChangeUnlessAPlayerSwitchReplacesIt) {
    struct Case {
        const char* what;
        SyncStatus flag;
        LocalChanges local;
        bool server;  // the server's copy is written
    };
    const Case cases[] = {
        {"confirmed", SyncStatus::Updated, LocalChanges::Kept, true},
        {"never synced", SyncStatus::NoChange, LocalChanges::Kept, true},
        {"changed, not uploaded", SyncStatus::Outdated, LocalChanges::Kept, false},
        {"in an upload not yet answered", SyncStatus::InProgress, LocalChanges::Kept, false},
        {"changed, then a player switch", SyncStatus::Outdated, LocalChanges::Replaced, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rows are written again in every round, because a round in which the server wins
        // leaves the server's text behind.
        ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
        ASSERT_TRUE(db->SaveSharedState("level_state", "L1", R"({"id":"L1","stars":2})"));
        const std::string flag = std::to_string(static_cast<int>(c.flag));
        // The flag is forced after the saves, since saving sets a flag of its own; the other order
        // would undo the case being tested.
        Sql(Local(), "UPDATE state SET state_sync = " + flag + " WHERE state_id = 'mapState'");
        Sql(Local(), "UPDATE level_state SET level_state_sync = " + flag);
        AppliedNames names;
        std::string reason;
        // Calls elsewhere that leave out the last argument keep local changes, as
        // LocalChanges::Kept does here.
        ASSERT_TRUE(ApplyDownload(*db,
                                  Download({{"playerData", {{"mapState", {{"door", 1}}}}},
                                            {"sharedData", {{"level_state", {{{"id", "L1"}, {"stars", 1}}}}}}}),
                                  names, reason, c.local))
            << reason;
        EXPECT_EQ(State("mapState"), c.server ? R"({"door":1})" : R"({"door":2})");
        EXPECT_EQ(Shared("level_state", "L1"), c.server ? R"({"id":"L1","stars":1})" : R"({"id":"L1","stars":2})");
        // A kept row must also keep its exact flag. An InProgress row turned into anything else
        // would no longer match when the answer to its upload comes in.
        if (!c.server) {
            EXPECT_EQ(StateSync("mapState"), static_cast<int>(c.flag));
            EXPECT_EQ(SharedSync("level_state", "L1"), static_cast<int>(c.flag));
        }
        // The names report only rows that were written, so a kept local row adds no entry.
        EXPECT_EQ(names.states.size(), c.server ? 1u : 0u);
        EXPECT_EQ(names.shared.size(), c.server ? 1u : 0u);
    }
    // A shared row the device lacks is added.
    AppliedNames names;
    std::string reason;
    ASSERT_TRUE(ApplyDownload(*db, Download({{"sharedData", {{"level_state", {{{"id", "L9"}, {"stars", 3}}}}}}}), names,
                              reason));
    EXPECT_EQ(Shared("level_state", "L9"), R"({"id":"L9","stars":3})");
}

// The two replies treat maxProgress differently. With 7 stored and 3 in the reply, a download
// leaves 7 but an upload's answer writes 3; with 12 in the reply both write 12.
TEST_F(SyncPayloadsTest, TheDownloadsMaxProgressIsKeptOnlyWhenHigherAndTheUploadsAsItComes) {
    struct Case {
        const char* stored;
        int reply;
        const char* afterDownload;
        const char* afterUpload;
    };
    for (const Case& c : {Case{"7", 12, "12", "12"}, Case{"7", 7, "7", "7"}, Case{"7", 3, "7", "3"}}) {
        SCOPED_TRACE(std::to_string(c.reply));
        ASSERT_TRUE(db->SaveSyncInfo("maxProgress", c.stored));
        AppliedNames names;
        std::string reason;
        ASSERT_TRUE(ApplyDownload(*db, Download({{"maxProgress", c.reply}}), names, reason)) << reason;
        EXPECT_EQ(Info("maxProgress"), c.afterDownload);
        // Puts the starting value back, as the download above may have raised it and the upload
        // must be judged from the same start.
        ASSERT_TRUE(db->SaveSyncInfo("maxProgress", c.stored));
        auto upload = ReadUploadReply(json{{"maxProgress", c.reply}}.dump());
        ASSERT_TRUE(std::holds_alternative<UploadReply>(upload));
        // The empty batch means there are no rows to confirm, which leaves the stamps as the only
        // effect.
        ASSERT_TRUE(ApplyUpload(*db, std::get<UploadReply>(upload), {}, names, reason)) << reason;
        EXPECT_EQ(Info("maxProgress"), c.afterUpload);
    }
}

TEST_F(SyncPayloadsTest, ANullTableIsSkippedAndTheOthersAreStillSaved) {
    // event_state is null in sharedData but has a row in listStateData: a null skips the table in
    // its own section only, so E2 must still be saved.
    const json reply = {
        {"sharedData", {{"event_state", nullptr}, {"level_state", {{{"id", "L2"}}}}}},
        {"listStateData", {{"event_state", {{{"id", "E2"}}}}}},
        {"gameData", {{"item_config", nullptr}, {"rank_config", {{{"id", "R"}}}}}},
        {"playerData", {{"mapState", nullptr}, {"rateUsState", {{"asked", true}}}}},
    };
    auto parsed = Download(reply);
    // One for each null: event_state in sharedData, item_config in gameData and mapState in
    // playerData. A null is noted and does not make the reader refuse the reply.
    EXPECT_EQ(parsed.nullTables.size(), 3u);
    AppliedNames names;
    std::string reason;
    ASSERT_TRUE(ApplyDownload(*db, parsed, names, reason)) << reason;
    EXPECT_EQ(Shared("level_state", "L2"), R"({"id":"L2"})");
    EXPECT_EQ(Shared("event_state", "E2"), R"({"id":"E2"})");
    EXPECT_EQ(Config("rank_config", "R"), R"({"id":"R"})");
    EXPECT_EQ(State("rateUsState"), R"({"asked":true})");
}

// Each reply breaks the forms after a part that would be writable: none of it may reach the file.
TEST_F(SyncPayloadsTest, AReplyThatBreaksTheFormsIsRefusedWhole) {
    // The well-formed counterpart of the broken replies. It is only read, never applied.
    const json good = {{"lastStateUpdate", "S"}, {"gameData", {{"item_config", {{{"id", "Hat"}}}}}}};
    struct Case {
        const char* name;
        json reply;
    };
    // Several cases differ from a valid reply by very little. In the first, Hat is a proper row
    // and only the second row lacks an id; in the table that is not an array, one pair of braces
    // fewer turns the rows into an object; 99999999999 is valid JSON but exceeds 2147483647; and
    // the player state "{}" is text even though that text would parse as an object.
    const Case cases[] = {
        {"a row without id", {{"lastStateUpdate", "S"}, {"gameData", {{"item_config", {{{"id", "Hat"}}, {{"x", 1}}}}}}}},
        {"an id that is neither text nor a number", {{"sharedData", {{"level_state", {{{"id", true}}}}}}}},
        {"maxProgress as text", {{"lastStateUpdate", "S"}, {"maxProgress", "12"}}},
        {"maxProgress past 32 bits", {{"maxProgress", 99999999999LL}}},
        {"a table that is not an array", {{"gameData", {{"item_config", {{"id", "Hat"}}}}}}},
        {"a wrapper without base64", {{"gameData", {{"item_config", {{{"id", "Hat"}, {"data", "%%%"}}}}}}}},
        {"a wrapper of text that is not JSON", {{"playerData", {{"mapState", {{"data", Base64Encode("nope")}}}}}}},
        {"a player state that is text", {{"lastStateUpdate", "S"}, {"playerData", {{"socialState", "{}"}}}}},
        {"runFullSync as text", {{"lastStateUpdate", "S"}, {"runFullSync", "true"}}},
        {"a stamp that is an object", {{"lastStateUpdate", {{"at", 1}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadDownloadReply(c.reply.dump());
        // The string alternative of the result is the reason for refusing, so holding it means
        // there is no reply object that could be applied.
        EXPECT_TRUE(std::holds_alternative<std::string>(read));
    }
    // The array and the quoted text are valid JSON, yet a reply has to be an object; the last text
    // breaks off after a key. Both readers must refuse all of them.
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"gameData\":"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::holds_alternative<std::string>(ReadDownloadReply(text)));
        EXPECT_TRUE(std::holds_alternative<std::string>(ReadUploadReply(text)));
    }
    // Shows that the cases above are refused for their broken part and not for the shape they
    // share with this reply.
    EXPECT_TRUE(std::holds_alternative<DownloadReply>(ReadDownloadReply(good.dump())));
    EXPECT_EQ(Config("item_config", "Hat"), "<none>");
    EXPECT_EQ(Info("lastStateUpdate"), "");
}

// The stored number cannot be compared only after the rows are written: the
// rows written before go back with it.
TEST_F(SyncPayloadsTest, AFailureWhileApplyingKeepsNothingOfTheReply) {
    // Text that is no number passes the reading step, which sees only the reply, and makes the
    // comparison with 12 fail during applying.
    ASSERT_TRUE(db->SaveSyncInfo("maxProgress", "abc"));
    const json reply = {{"lastStateUpdate", "S"},
                        {"gameData", {{"item_config", {{{"id", "Hat"}}}}}},
                        {"sharedData", {{"level_state", {{{"id", "L1"}}}}}},
                        {"playerData", {{"progressState", {{"maxLevel", 20}}}}},
                        {"maxProgress", 12}};
    // Taken before the call because the started database may already hold a progressState; the
    // check is that it did not change, not that it is absent.
    const std::string progressBefore = State("progressState");
    AppliedNames names;
    std::string reason;
    EXPECT_FALSE(ApplyDownload(*db, Download(reply), names, reason));
    EXPECT_NE(reason.find("maxProgress"), std::string::npos) << reason;
    EXPECT_EQ(Config("item_config", "Hat"), "<none>");
    EXPECT_EQ(Shared("level_state", "L1"), "<none>");
    EXPECT_EQ(State("progressState"), progressBefore);
    EXPECT_EQ(Info("lastStateUpdate"), "");
    EXPECT_EQ(Info("maxProgress"), "abc");
    // The name lists must follow the rollback too, or a caller would be told about rows that are
    // not in the database.
    EXPECT_TRUE(names.configs.empty() && names.states.empty());
}

TEST_F(SyncPayloadsTest, TheUploadBodyCarriesTheOutdatedRowsAsObjectsInItsOrder) {
    {
        // Nothing has been changed yet, so the batch is empty. The body still carries an empty
        // playerData, while listStateData is left out altogether.
        SyncUpdates nothing = db->GetOutdatedData();
        SyncUpdates unsent;
        EXPECT_EQ(BuildUploadBody(nothing, unsent), R"({"playerData":{}})");
    }
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":4})"));
    // UpdateState stores the text without checking that it is JSON, so the body builder has to
    // cope with such a row.
    ASSERT_TRUE(db->UpdateState("mapState", "not json"));
    ASSERT_TRUE(db->SaveSharedState("level_state", "L1", R"({"id":"L1","stars":2})"));
    // Sets the flag directly, so that L1 enters the batch whatever flag SaveSharedState left on
    // it.
    Sql(Local(), "UPDATE level_state SET level_state_sync = 1 WHERE level_state_id = 'L1'");
    SyncUpdates batch = db->GetOutdatedData();
    SyncUpdates unsent;
    // The comparison is on exact text, so the order counts: playerData comes before listStateData,
    // which sorted keys would reverse. Stored texts go in as JSON objects and not as quoted
    // strings.
    EXPECT_EQ(BuildUploadBody(batch, unsent),
              R"({"playerData":{"progressState":{"maxLevel":4}},"listStateData":{"level_state":[{"id":"L1","stars":2}]}})");
    // The row that is not JSON stays out, and out of the batch the reply will confirm.
    EXPECT_EQ(unsent.playerData.count("mapState"), 1u);
    // BuildUploadBody changes the batch it is given. If mapState stayed in it, the answer would
    // mark as Updated a row the server never received.
    EXPECT_EQ(batch.playerData.count("mapState"), 0u);
}

// Two uploads overlap here: progressState and L1 are only in the first, mapState is only in the
// second, and currencyState is in both with different text. The answer to the first may settle
// only what it really carried.
TEST_F(SyncPayloadsTest, AnOkConfirmsOnlyTheRowsOfItsOwnBatch) {
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":4})"));
    ASSERT_TRUE(db->UpdateState("currencyState", R"({"soft":1})"));
    ASSERT_TRUE(db->SaveSharedState("level_state", "L1", R"({"id":"L1"})"));
    Sql(Local(), "UPDATE level_state SET level_state_sync = 1");
    // Taking a batch also moves its rows to InProgress, which keeps them out of the next batch.
    SyncUpdates first = db->GetOutdatedData();
    ASSERT_EQ(first.playerData.size(), 2u);
    ASSERT_EQ(first.listStateIds["level_state"], (std::vector<std::string>{"L1"}));

    // Saved again while the first upload is on its way, then taken into a second batch.
    ASSERT_TRUE(db->UpdateState("currencyState", R"({"soft":2})"));
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":1})"));
    SyncUpdates second = db->GetOutdatedData();
    // currencyState and mapState; progressState is still waiting for the first answer and is not
    // taken again.
    ASSERT_EQ(second.playerData.size(), 2u);

    auto reply = std::get<UploadReply>(ReadUploadReply(R"({"lastStateUpdate":"U1"})"));
    AppliedNames names;
    std::string reason;
    ASSERT_TRUE(ApplyUpload(*db, reply, first, names, reason)) << reason;
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Updated));
    EXPECT_EQ(SharedSync("level_state", "L1"), static_cast<int>(SyncStatus::Updated));
    // Not the first batch's text any more, and not in the first batch at all.
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::InProgress));
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::InProgress));
    EXPECT_EQ(Info("lastStateUpdate"), "U1");

    // The second batch failed: its rows go back to Outdated at once.
    EXPECT_EQ(db->SetSyncStatus(second, SyncStatus::InProgress, SyncStatus::Outdated), 2);
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    // Already confirmed and not part of the second batch, so the failure must not touch it.
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Updated));
}

// An upload's answer can bring shared rows as well. The batch passed in is empty, so L9 is stored
// because the reply contains it and not because it was uploaded.
TEST_F(SyncPayloadsTest, AnUploadReplysSharedRowsAndStampsAreSaved) {
    auto read = ReadUploadReply(json{{"lastSharedStateUpdate", "SH"},
                                     {"createdDate", "C"},
                                     {"serverTime", "2026-02-02T10:00:00Z"},
                                     {"listStateData", {{"level_state", {{{"id", "L9"}, {"stars", 1}}}}}}}
                                    .dump());
    ASSERT_TRUE(std::holds_alternative<UploadReply>(read));
    const auto& reply = std::get<UploadReply>(read);
    // Checked on the reply object only; the test expects no stored entry for it.
    EXPECT_EQ(reply.stamps.serverTime, "2026-02-02T10:00:00Z");
    AppliedNames names;
    std::string reason;
    ASSERT_TRUE(ApplyUpload(*db, reply, {}, names, reason)) << reason;
    EXPECT_EQ(Shared("level_state", "L9"), R"({"id":"L9","stars":1})");
    EXPECT_EQ(Info("lastSharedStateUpdate"), "SH");
    EXPECT_EQ(Info("createdDate"), "C");
    EXPECT_EQ(names.shared, (std::vector<std::string>{"level_state"}));
}

// These functions work on values alone, so this is a plain TEST without the database fixture.
TEST(SyncPayloadForms, WrappingBase64AndServerTableNames) {
    // Wrappers: fewer than 4 members, one of them "data".
    EXPECT_TRUE(IsBlobData(json{{"id", "5"}, {"data", "e30="}}));
    EXPECT_FALSE(IsBlobData(json{{"id", "5"}, {"data", "e30="}, {"a", 1}, {"b", 2}}));
    EXPECT_FALSE(IsBlobData(json{{"id", "5"}}));
    // "e30=" is base64 for {}. Unwrapping returns the decoded data alone and drops the wrapper's
    // id, so a caller that needs the id must read it before.
    EXPECT_EQ(PostReceive(json{{"id", "5"}, {"data", "e30="}})->dump(), "{}");
    const json four = {{"id", "5"}, {"data", "e30="}, {"a", 1}, {"b", 2}};
    // Four members are too many for a wrapper, so the value comes back unchanged, with "data"
    // still encoded.
    EXPECT_EQ(*PostReceive(four), four);
    // One member named "data" makes this a wrapper, but a number cannot be decoded, so the result
    // is empty instead of the input.
    EXPECT_FALSE(PostReceive(json{{"data", 5}}).has_value());
    EXPECT_EQ(PreSend(json{{"a", 1}}, true), (json{{"data", Base64Encode(R"({"a":1})")}}));
    EXPECT_EQ(PreSend(json{{"a", 1}}, false), (json{{"a", 1}}));

    // Lengths 0 to 6 cover each possible remainder by three, and so each amount of padding. The
    // last text is built with an explicit length because its first byte is zero and would
    // otherwise end the string at once.
    for (const std::string& text : std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar",
                                                            std::string("\0\xff\x80", 3)})
        EXPECT_EQ(Base64Decode(Base64Encode(text)), text);
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    // Two bytes give three characters and one "=" to fill the group of four; the six bytes above
    // need no padding.
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    // In order: a length that is no multiple of four, padding before the end, a character outside
    // the alphabet, padding at the start, and the "-" and "_" of the URL variant, which is not
    // accepted.
    for (const char* bad : {"Zm9", "Zm=v", "Zm9v!A==", "=Zm9", "Zm-_"}) EXPECT_FALSE(Base64Decode(bad)) << bad;

    struct Name {
        const char* table;
        const char* server;
    };
    // The _config ending is dropped, also when written _Config, and each remaining part between
    // underscores gets a capital and is joined: item_group_config gives ItemGroup. Empty input
    // gives empty output.
    for (const Name& n : {Name{"level_config", "Level"}, Name{"general_parameter_config", "GeneralParameter"},
                          Name{"item_group_config", "ItemGroup"}, Name{"watcher_beam_config", "WatcherBeam"},
                          Name{"Reward_Config", "Reward"}, Name{"", ""}})
        EXPECT_EQ(AdjustTableToServerTableName(n.table), n.server) << n.table;
}

}  // namespace
}  // namespace Zintar::testing
