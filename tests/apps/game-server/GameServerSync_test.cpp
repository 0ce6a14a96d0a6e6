// The local game server's model-sync side on loopback and a real file: login
// and tokens, download and upload with their stamps, per-player isolation,
// repeated sends, the config tables, and what survives a restart.
#include <fstream>

#include "game-server/server/Sqlite.h"

#include "ServerWorld.h"

namespace zintar::gameserver::testing {
namespace {

// Kept as one constant so whole-value comparisons after a round trip need no second copy. Its key
// topScore is also the marker searched for in a refused reply.
const Json kProgress = {{"maxLevel", 4}, {"topScore", 120}};

// Adds nothing to ServerWorld but the suite's name. gtest builds a new fixture for each test, so
// the folder, file, server and clock are a test's own, and the clock stands at 12:00:00Z until the
// test changes `now`.
class GameServerSyncTest : public ServerWorld {};

// Both "0" and an empty id must create a player; a known positive id must return that player with
// a new token and leave the earlier one working.
TEST_F(GameServerSyncTest, LoginMakesANewPlayerForIdZeroAndTrustsAKnownId) {
    Player first = Login("0");
    Player second = Login("");
    EXPECT_GT(first.id, 0);
    EXPECT_NE(second.id, first.id);
    EXPECT_EQ(first.token.size(), 64u);

    // A second device of the same player: the same id, its own token; the first stays valid.
    Player again = Login(Id(first));
    EXPECT_EQ(again.id, first.id);
    EXPECT_NE(again.token, first.token);
    EXPECT_EQ(Get("/serverTime", first.token).status, 200);
    EXPECT_EQ(Get("/serverTime", again.token).status, 200);
}

TEST_F(GameServerSyncTest, LoginWithAnUnknownIdAnswersTheErrorThatStartsANewPlayer) {
    // A number no player has, a text that is no number, and a negative number must all end in the
    // same answer, not in a new player.
    for (const char* id : {"999", "abc", "-1"}) {
        Reply reply = Post(std::string("/players/login?playerId=") + id + "&platform=Android", " ");
        ASSERT_TRUE(reply.hasZrStatus) << id;
        Json error = reply.Parsed().at("error");
        EXPECT_EQ(error.at("code"), 500) << id;
        EXPECT_EQ(error.at("message"), "User not foundPlayer not found") << id;
        // Looks at the raw bytes, because parsing would hide a changed spacing or an error object
        // that is not the first member. The test with oddState checks the reverse: an ordinary
        // reply must not contain these bytes.
        EXPECT_NE(reply.body.find("{\"error\":{"), std::string::npos);
    }
}

TEST_F(GameServerSyncTest, EveryRequestButLoginAndVersionNeedsATokenItIssued) {
    Player player = Login();
    // Names the player's own id, so a refusal of this path can come from the token alone.
    const std::string download = "/players/" + Id(player) + "?lastStateUpdate=&lastConfigUpdate=&lastSharedUpdate=&maxProgress=0";
    struct Case {
        const char* what;
        std::string token;
    };
    // An empty token makes Headers() leave the header out. The other two are 64 characters long
    // like a real token, so length alone cannot tell them apart.
    for (const Case& c : {Case{"no token", ""}, Case{"unknown token", std::string(64, 'a')},
                          Case{"a token with one character changed", player.token.substr(0, 63) + "x"}}) {
        // The std::string wrappers are needed: a braced list in a range-for must have one element
        // type, and `download` is already a std::string.
        for (const std::string& path : {download, std::string("/serverTime"), std::string("/country")}) {
            Reply reply = Get(path, c.token);
            // The refusal is stated three times, in the HTTP status, the ZRSTATUS header and the
            // body's error code, and the three must agree.
            EXPECT_EQ(reply.status, 401) << c.what << " " << path;
            EXPECT_EQ(reply.zrStatus, "401") << c.what << " " << path;
            EXPECT_EQ(reply.Parsed().at("error").at("code"), 401) << c.what;
        }
    }
    // The version handshake always sends an empty token; a reachability probe sends none.
    for (const char* path : {"/version", "/", "/ping?p=123"}) {
        Reply reply = Get(path);
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_EQ(reply.zrStatus, "200") << path;
        EXPECT_FALSE(reply.body.empty()) << path;
    }
    EXPECT_EQ(Get("/serverTime", player.token).Parsed().at("serverTime"), "2026-01-10T12:00:00Z");
    EXPECT_EQ(Get("/country", player.token).Parsed().at("country"), "US");
}

TEST_F(GameServerSyncTest, OnePlayersTokenNeitherReadsNorChangesAnotherPlayersRows) {
    Player alice = Login();
    Player bob = Login();
    ASSERT_EQ(Upload(alice, {{"playerData", {{"progressState", kProgress}}}}).status, 200);

    // Alice's id in the path with a token that is valid, but Bob's: the server has to compare the
    // token's player with the one in the path, not just find the token.
    Player bobAsAlice{alice.id, bob.token};
    Reply read = Download(bobAsAlice);
    EXPECT_EQ(read.status, 401);
    EXPECT_EQ(read.body.find("topScore"), std::string::npos);
    Reply write = Upload(bobAsAlice, {{"playerData", {{"progressState", {{"maxLevel", 1}}}}}});
    EXPECT_EQ(write.status, 401);
    // The events and socialstate routes carry the player id in other places of the path, and the
    // same ownership rule has to hold there.
    EXPECT_EQ(Post("/events/7/players/" + Id(alice) + "?playerName=x", " ", bob.token).status, 401);
    EXPECT_EQ(Get("/players/" + Id(alice) + "/socialstate?type=Facebook&id=1&socialToken=t", bob.token).status, 401);

    // Read through a new login, since the session that uploaded rows is not sent them back. The
    // full kProgress also shows that the refused maxLevel 1 was not stored, and Bob's empty state
    // that it did not land in his rows.
    EXPECT_EQ(Download(Login(Id(alice))).Parsed().at("playerData").at("progressState"), kProgress);
    EXPECT_EQ(Download(bob).Parsed().at("playerData"), Json::object());
}

TEST_F(GameServerSyncTest, AnUploadReachesTheDevicesNextStartAndASecondDeviceAfterARestartButNotItsOwnSession) {
    Player device = Login();
    // One row id is the string "1" and the other the number 2. JSON equality tells "2" from 2, so
    // the later comparison fails if the server stores ids as one type and returns them that way.
    Json upload = {{"playerData", {{"progressState", kProgress}, {"currencyState", {{"soft", 50}}}}},
                   {"listStateData", {{"level_state", {{{"id", "1"}, {"stars", 2}}, {{"id", 2}, {"stars", 3}}}}}}};
    Reply uploaded = Upload(device, upload, "4");
    ASSERT_EQ(uploaded.status, 200) << uploaded.body;
    EXPECT_EQ(uploaded.zrStatus, "200");
    Json ack = uploaded.Parsed();
    EXPECT_EQ(ack.at("serverTime"), "2026-01-10T12:00:00Z");
    EXPECT_EQ(ack.at("maxProgress"), 4);
    EXPECT_EQ(ack.at("createdDate"), "2026-01-10T12:00:00Z");
    // Nothing of another writer waited, so the upload's own change stamp is the device's new stamp.
    EXPECT_EQ(ack.at("lastStateUpdate"), "2026-01-10T12:00:00.000000Z");
    EXPECT_EQ(ack.at("lastSharedStateUpdate"), "2026-01-10T12:00:00.000000Z");

    // Moving the clock before the restart separates the two times: rows keep 12:00:00, while
    // stamps given out by the new server read 12:01:00.
    now += 60;
    // The old token is used again right after this, so sessions as well as rows must come back
    // from the file.
    RestartServer();
    // The session that wrote the rows is not sent them back, whatever its stamp.
    Json own = Download(device, "2015-01-01T12:00:00Z", "", "2015-01-01T12:00:00Z").Parsed();
    EXPECT_EQ(own.at("playerData"), Json::object());
    EXPECT_EQ(own.at("sharedData"), Json::object());
    EXPECT_EQ(own.at("lastStateUpdate"), "2026-01-10T12:01:00.000000Z");
    EXPECT_EQ(own.at("lastConfigUpdate"), "2026-01-10T12:01:00Z");

    // To the server a restarted game and a second device are the same thing: a new login with a
    // known id, whose session has written none of the rows.
    Player nextStart = Login(Id(device));
    Player secondDevice = Login(Id(device));
    for (const Player& reader : {nextStart, secondDevice}) {
        Json data = Download(reader, "2015-01-01T12:00:00Z", "", "2015-01-01T12:00:00Z").Parsed();
        EXPECT_EQ(data.at("playerData"), upload.at("playerData"));
        EXPECT_EQ(data.at("sharedData").at("level_state"), upload.at("listStateData").at("level_state"));
        // The download itself reports progress 0, so the 4 can only be the stored value from the
        // upload before the restart.
        EXPECT_EQ(data.at("maxProgress"), 4);
        EXPECT_EQ(data.at("runFullSync"), false);
        EXPECT_EQ(data.at("lastConfigUpdate"), "2026-01-10T12:01:00Z");
        // Change stamps are unique: each reply takes the next microsecond.
        EXPECT_GT(data.at("lastStateUpdate").get<std::string>(), own.at("lastStateUpdate").get<std::string>());
        EXPECT_EQ(data.at("lastSharedStateUpdate"), data.at("lastStateUpdate"));
    }
    // With the upload's own stamp, a new session of the device gets nothing back either.
    Player later = Login(Id(device));
    // The rows carry exactly the acknowledged stamp, and a download brings what is later than its
    // stamp, so an equal one brings nothing even to a session that did not write them.
    Json after = Download(later, ack.at("lastStateUpdate"), "", ack.at("lastSharedStateUpdate")).Parsed();
    EXPECT_EQ(after.at("playerData"), Json::object());
    EXPECT_EQ(after.at("sharedData"), Json::object());
}

TEST_F(GameServerSyncTest, TwoDevicesOfOnePlayerEachGetTheOthersChangesOfTheSameSecondAndNeverTheirOwn) {
    Player a = Login();
    Player b = Login(Id(a));
    // A reply may leave a stamp out, which tells the device to keep its old one. "none" stands for
    // that case, where at() would throw.
    auto stamps = [](const Reply& reply) {
        Json body = reply.Parsed();
        return std::pair{body.value("lastStateUpdate", std::string("none")),
                         body.value("lastSharedStateUpdate", std::string("none"))};
    };
    // Sends the device's real stamps; the fixture's Upload() leaves both empty, which would hide
    // whether another device's change is still waiting.
    auto upload = [&](const Player& device, const std::pair<std::string, std::string>& since, const Json& body) {
        return Post("/players/" + Id(device) + "?lastStateUpdate=" + since.first + "&lastSharedUpdate=" +
                        since.second + "&maxProgress=0",
                    body.dump(), device.token);
    };
    auto download = [&](const Player& device, const std::pair<std::string, std::string>& since) {
        return Download(device, since.first, "", since.second);
    };
    // Both devices up to date, all in one second of the clock.
    auto aStamps = stamps(download(a, {"", ""}));
    auto bStamps = stamps(download(b, {"", ""}));

    Reply fromA = upload(a, aStamps, {{"playerData", {{"currencyState", {{"hard", 500}}}}}});
    aStamps = stamps(fromA);
    // Nothing from B was waiting for A, so this reply must carry a stamp; without it the later
    // downloads would send "none" as a time.
    ASSERT_NE(aStamps.first, "none") << fromA.body;
    // B uploads while A's change waits for it: B's stamps do not move past A's change.
    Reply fromB = upload(b, bStamps, {{"playerData", {{"progressState", kProgress}}},
                                      {"listStateData", {{"level_state", {{{"id", "1"}, {"stars", 3}}}}}}});
    ASSERT_EQ(fromB.status, 200);
    // State and shared stamps move independently. A's currencyState still waits for B, so the
    // state stamp is withheld; no shared row waits, so that one may advance.
    EXPECT_FALSE(fromB.Parsed().contains("lastStateUpdate")) << fromB.body;
    EXPECT_TRUE(fromB.Parsed().contains("lastSharedStateUpdate")) << fromB.body;
    // Replaces the shared stamp alone, so B's state stamp stays before A's change. The check is
    // repeated because a failed EXPECT does not stop the test, and "none" must not become a stamp.
    if (fromB.Parsed().contains("lastSharedStateUpdate")) bStamps.second = stamps(fromB).second;

    Json toB = download(b, bStamps).Parsed();
    // B's old state stamp lies before both A's currencyState and its own progressState, yet just
    // the first comes: the writer's session is filtered out in addition to the time.
    EXPECT_EQ(toB.at("playerData"), Json({{"currencyState", {{"hard", 500}}}}));
    EXPECT_EQ(toB.at("sharedData"), Json::object());
    Json toA = download(a, aStamps).Parsed();
    // Both uploads fall in the same clock second. A finds B's change because it took a later
    // microsecond than the stamp A holds; stamps of whole seconds would be equal and lose it.
    EXPECT_EQ(toA.at("playerData"), Json({{"progressState", kProgress}}));
    EXPECT_EQ(toA.at("sharedData"), Json({{"level_state", {{{"id", "1"}, {"stars", 3}}}}}));
    // Once each has seen the other's change, nothing more is news.
    EXPECT_EQ(download(a, stamps(download(a, aStamps))).Parsed().at("playerData"), Json::object());
}

TEST_F(GameServerSyncTest, AFileWhoseStampsAreWholeSecondsKeepsItsRowsInOrder) {
    Player player = Login();
    ASSERT_EQ(Upload(player, {{"playerData", {{"progressState", kProgress}}}}).status, 200);
    // The server goes first so that the file is rewritten by one connection. The inner block then
    // closes that connection before StartServer() opens the file again.
    server.reset();
    client.reset();
    {
        // The file as the server before change stamps left it: seconds, no writer, version 0.
        zintar::gameserver::Database old(DatabasePath());
        // Turns microseconds into seconds, 1768046400000000 into 1768046400. The writer is cleared
        // here and its column dropped next, so the server has to add the column again when it
        // opens the file.
        old.Execute("UPDATE player_states SET changed = changed / 1000000, writer = 0; PRAGMA user_version = 0");
        old.Execute("ALTER TABLE player_states DROP COLUMN writer");
    }
    StartServer();
    Player reader = Login(Id(player));
    // Shows that the old numbers were scaled up on opening. Read as microseconds, 1768046400 would
    // be about half an hour into 1970, older than this stamp, and the row would not be sent. The
    // next check, at the row's exact second, shows that it was not moved later either.
    EXPECT_EQ(Download(reader, "2026-01-10T11:59:59Z").Parsed().at("playerData"), Json({{"progressState", kProgress}}));
    EXPECT_EQ(Download(reader, "2026-01-10T12:00:00Z").Parsed().at("playerData"), Json::object());
    EXPECT_EQ(Sql("PRAGMA user_version"), "1");
}

// runFullSync depends on whether states are stored, not on whether an upload took place: an empty
// one leaves it true, and a single state of whatever name ends it.
TEST_F(GameServerSyncTest, ANewPlayerIsAskedForItsWholeStateUntilItHasUploadedOne) {
    Player player = Login();
    EXPECT_EQ(Download(player).Parsed().at("runFullSync"), true);
    // An upload with nothing outdated changes nothing.
    ASSERT_EQ(Upload(player, {{"playerData", Json::object()}}).status, 200);
    EXPECT_EQ(Download(player).Parsed().at("runFullSync"), true);
    ASSERT_EQ(Upload(player, {{"playerData", {{"settingsState", {{"music", true}}}}}}).status, 200);
    EXPECT_EQ(Download(player).Parsed().at("runFullSync"), false);
}

TEST_F(GameServerSyncTest, ARepeatedUploadLeavesTheRowsAndTheirStampsAsTheFirstLeftThem) {
    Player player = Login();
    Json upload = {{"playerData", {{"progressState", kProgress}}},
                   {"listStateData", {{"level_state", {{{"id", "1"}, {"stars", 2}}}}}}};
    ASSERT_EQ(Upload(player, upload).status, 200);
    now += 3600;
    ASSERT_EQ(Upload(player, upload).status, 200);
    ASSERT_EQ(Upload(player, upload).status, 200);

    // One state and one shared row were sent three times. A repeat that inserted instead of
    // matching the stored row would raise these counts to 3.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM player_states"), "1");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM shared_rows"), "1");
    // Nothing changed since the first send, so a download from after it brings nothing.
    Json data = Download(player, "2026-01-10T12:00:01Z", "2099-01-01T00:00:00Z", "2026-01-10T12:00:01Z").Parsed();
    EXPECT_EQ(data.at("playerData"), Json::object());
    EXPECT_EQ(data.at("sharedData"), Json::object());
}

TEST_F(GameServerSyncTest, ADownloadBringsTheRowsChangedAfterItsStamp) {
    Player player = Login();
    ASSERT_EQ(Upload(player, {{"playerData", {{"oldState", {{"v", 1}}}}}}).status, 200);  // 12:00:00.000000Z
    now += 2 * 3600;
    ASSERT_EQ(Upload(player, {{"playerData", {{"newState", {{"v", 2}}}}}}).status, 200);  // 14:00:00.000000Z
    // The reader is a second login because the uploading session would get neither row, whatever
    // stamp it sent.
    Player reader = Login(Id(player));

    struct Case {
        const char* stamp;
        // Listed in key order, newState before oldState, because a nlohmann::json object iterates
        // sorted by key and not in the order of upload.
        std::vector<std::string> states;
    };
    // The rows lie at 12:00 and 14:00, so a stamp before, between or after them gives two, one or
    // no names. Text that is no time counts as no stamp. 13:59:59.9999995 is cut to .999999 and
    // still finds newState; rounding would make it 14:00 and lose the row. The client does not
    // encode URLs, so "%2B" and "+" arrive as written.
    const Case cases[] = {
        {"", {"newState", "oldState"}},                      // after a start over
        {"2015-01-01T12:00:00Z", {"newState", "oldState"}},  // after a player switch
        {"not a time", {"newState", "oldState"}},
        {"2026-01-10T11:59:59.999999Z", {"newState", "oldState"}},
        {"2026-01-10T12:00:00Z", {"newState"}},  // a row of the stamp's own instant is known
        {"2026-01-10T13:00:00Z", {"newState"}},
        {"2026-01-10T15:00:00%2B02:00", {"newState"}},       // 13:00Z, the "+" escaped
        {"2026-01-10T15:00:00+02:00", {"newState"}},         // a raw "+" is not a space
        {"2026-01-10T13:59:59.9999995Z", {"newState"}},      // digits past the sixth do not count
        {"2026-01-10T14:00:00.000000Z", {}},
        {"2026-01-10T14:00:01Z", {}},
    };
    for (const Case& c : cases) {
        // Copied into a named variable because items() merely refers to its object; on a temporary
        // the loop below would read a destroyed value.
        Json playerData = Download(reader, c.stamp).Parsed().at("playerData");
        std::vector<std::string> names;
        for (const auto& item : playerData.items()) names.push_back(item.key());
        EXPECT_EQ(names, c.states) << c.stamp;
    }
}

// Downloads and uploads both report progress, and the reply gives the highest seen: 7, then 3
// leaves 7, then 12. A value that is no number leaves 12 in place and does not fail the request.
TEST_F(GameServerSyncTest, TheFurthestLevelOnlyEverRises) {
    Player player = Login();
    EXPECT_EQ(Download(player, "", "", "", "7").Parsed().at("maxProgress"), 7);
    EXPECT_EQ(Download(player, "", "", "", "3").Parsed().at("maxProgress"), 7);
    EXPECT_EQ(Upload(player, {{"playerData", Json::object()}}, "12").Parsed().at("maxProgress"), 12);
    EXPECT_EQ(Upload(player, {{"playerData", Json::object()}}, "x").Parsed().at("maxProgress"), 12);
}

TEST_F(GameServerSyncTest, AMalformedUploadIsRefusedWholeAndWritesNothing) {
    Player player = Login();
    const Json good = {{"progressState", kProgress}};
    // Several bodies pair a valid playerData with a bad list, so a server that stored the states
    // before checking the lists would leave a row for the counts below to find.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"playerData\":"},
        {"not an object", "[1,2]"},
        {"a state that is not an object", Json{{"playerData", {{"progressState", "text"}}}}.dump()},
        {"a row without an id",
         Json{{"playerData", good}, {"listStateData", {{"level_state", {{{"stars", 1}}}}}}}.dump()},
        {"rows that are not a list", Json{{"playerData", good}, {"listStateData", {{"level_state", 5}}}}.dump()},
        {"a bad table name", Json{{"playerData", good}, {"listStateData", {{"../x", Json::array()}}}}.dump()},
        {"nesting too deep", "{\"playerData\":{\"s\":" + std::string(300, '[') + std::string(300, ']') + "}}"},
    };
    for (const auto& [what, body] : cases) {
        // Posted directly, since Upload() takes a Json value and could not send a body that does
        // not parse.
        Reply reply = Post("/players/" + Id(player) + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0", body,
                           player.token);
        EXPECT_EQ(reply.status, 400) << what;
        EXPECT_EQ(reply.zrStatus, "400") << what;
        EXPECT_EQ(reply.Parsed().at("error").at("code"), 400) << what;
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM player_states"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM shared_rows"), "0");
}

TEST_F(GameServerSyncTest, ARowThatSpellsTheErrorObjectDoesNotMakeTheReplyAnError) {
    Player player = Login();
    // Written out plainly, this state begins with the very bytes that mark an error reply, and the
    // note holds them inside a string, where JSON escapes the quotes. The reply has to avoid the
    // sequence and still parse to the same value.
    Json state = {{"error", {{"code", 17}}}, {"note", "{\"error\":{"}};
    ASSERT_EQ(Upload(player, {{"playerData", {{"oddState", state}}}}).status, 200);
    Reply reply = Download(Login(Id(player)));
    EXPECT_EQ(reply.body.find("{\"error\":{"), std::string::npos);
    EXPECT_EQ(reply.Parsed().at("playerData").at("oddState"), state);
}

TEST_F(GameServerSyncTest, AFriendRequestReachesItsReceiverWithTheReceiversNextDownload) {
    Player sender = Login();
    Player receiver = Login();
    Player sendersOtherDevice = Login(Id(sender));
    Player stranger = Login();
    // The row's receiver field decides who else gets it: it is uploaded by the sender but must
    // show up in the receiver's shared data, and not in the stranger's.
    Json request = {{"id", "req-1"}, {"sender", Id(sender)}, {"receiver", Id(receiver)}, {"type", 1}, {"status", 0}};
    ASSERT_EQ(Upload(sender, {{"playerData", Json::object()}, {"listStateData", {{"request_state", {request}}}}}).status,
              200);
    EXPECT_EQ(Download(receiver).Parsed().at("sharedData").at("request_state"), Json::array({request}));
    EXPECT_EQ(Download(stranger).Parsed().at("sharedData"), Json::object());

    // The receiver claims it; the sender sees the claim.
    request["status"] = 2;
    // The same row id with a new status, now written by the receiver, so it replaces the first
    // version for both players.
    ASSERT_EQ(Upload(receiver, {{"playerData", Json::object()}, {"listStateData", {{"request_state", {request}}}}}).status,
              200);
    // The sender's original session gets the row too: the latest change is the receiver's, so the
    // rule against sending a session its own writes no longer applies.
    EXPECT_EQ(Download(sender).Parsed().at("sharedData").at("request_state"), Json::array({request}));
    EXPECT_EQ(Download(sendersOtherDevice).Parsed().at("sharedData").at("request_state"), Json::array({request}));
}

class GameServerContentTest : public ServerWorld {
protected:
    // The files must exist before the base SetUp() starts the server, which fails to start when
    // its content folder is missing.
    void SetUp() override {
        std::filesystem::create_directories(folder / "content" / "db" / "rows");
        // The stream is a temporary that ends with the statement, so the file is flushed and
        // closed before the server reads it.
        std::ofstream(folder / "content" / "db" / "rows" / "item_config.json")
            << R"([{"id": "Hat", "index": 1}, {"id": 2, "index": 2}])";
        // A file that is not JSON must neither stop the start nor appear as a table; the first
        // download expects item_config alone.
        std::ofstream(folder / "content" / "db" / "rows" / "notes.json") << "not a table";
        ServerWorld::SetUp();
    }
    // StartServer() calls this after filling in its own defaults and before it creates the server.
    void Configure(GameServerOptions& options) override { options.contentDir = (folder / "content").string(); }
};

TEST_F(GameServerContentTest, ConfigTablesComeFromTheFolderAndFromTestsAndOnlyChangedRowsGetANewStamp) {
    Player player = Login();
    Json first = Download(player).Parsed();
    EXPECT_EQ(first.at("gameData"),
              Json({{"item_config", {{{"id", "Hat"}, {"index", 1}}, {{"id", 2}, {"index", 2}}}}}));

    now += 60;
    // Compared with the file, just row 2 differs, its index going from 2 to 5. The Hat row is
    // repeated unchanged to show that replacing a table does not restamp rows that stay the same.
    server->SetConfigTable("item_config", R"([{"id": "Hat", "index": 1}, {"id": 2, "index": 5}])");
    server->SetConfigTable("level_config", R"([{"id": "1", "data": "e30="}])");
    // Hat kept its first stamp; the changed row and the new table carry 12:01:00.
    Json later = Download(player, "", "2026-01-10T12:00:30Z").Parsed();
    EXPECT_EQ(later.at("gameData"), Json({{"item_config", {{{"id", 2}, {"index", 5}}}},
                                          {"level_config", {{{"id", "1"}, {"data", "e30="}}}}}));
    // A row without an id and text that does not parse are reported to the caller as
    // std::invalid_argument, unlike a bad file in the folder, which is passed over.
    EXPECT_THROW(server->SetConfigTable("item_config", R"([{"index": 1}])"), std::invalid_argument);
    EXPECT_THROW(server->SetConfigTable("item_config", "{"), std::invalid_argument);
}

// A plain TEST, because ServerWorld would already have started a working server before the body
// ran.
TEST(GameServerStartTest, AServerThatCannotStartSaysWhy) {
    zintar::testing::TempDir folder{"zintar-game-server"};
    struct Case {
        const char* what;
        GameServerOptions options;
    };
    GameServerOptions noFile;
    GameServerOptions missingFolder;
    // SQLite can create a missing database file but not the folders above it, so opening this path
    // fails.
    missingFolder.databasePath = (folder / "no" / "such" / "server.db").string();
    GameServerOptions badContent;
    // The database path is usable here, which leaves the missing content folder as the cause of
    // the failure.
    badContent.databasePath = (folder / "a.db").string();
    badContent.contentDir = (folder / "missing").string();
    for (const Case& c : {Case{"no file", noFile}, Case{"no folder", missingFolder}, Case{"no content", badContent}}) {
        // Constructed outside EXPECT_THROW: bad options must be accepted here and reported by
        // Start().
        GameServer server(c.options);
        EXPECT_THROW(server.Start(), std::runtime_error) << c.what;
    }

    // A port in use.
    GameServerOptions first;
    first.databasePath = (folder / "b.db").string();
    GameServer running(first);
    running.Start();
    GameServerOptions second = first;
    // The port is known once `running` has started, and that server lives to the end of the test,
    // so the port stays taken while `clash` tries to start.
    second.port = running.Port();
    GameServer clash(second);
    EXPECT_THROW(clash.Start(), std::runtime_error);
}

}  // namespace
}  // namespace zintar::gameserver::testing
