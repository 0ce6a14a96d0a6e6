// The request layer against the local game server on loopback: its fault
// switches for the retry and classification table, its journal for the
// headers and URLs the server actually got.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConnectionFixture.h"
#include "TempDir.h"
#include "data/db/GameDB.h"
#include "game-server/server/GameServer.h"
#include "server/country/RegionalService.h"
#include "platform/engine/Debug.h"
#include "server/preferences/ZRPreferences.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using zintar::gameserver::GameServer;
using zintar::gameserver::GameServerOptions;

// Gives a test its own game server, with the database in a temporary folder, and its own client
// GameDB. ConnectionTest supplies Configure, Handler, Send and the answers that Send appends to.
class GameServerRequestsTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        GameServerOptions options;
        options.databasePath = (folder_.path() / "server.db").string();
        options.journalBytes = 16 << 20;  // the test reads the journal
        options.country = "DE";
        server = std::make_unique<GameServer>(options);
        server->Start();
        // The server is started before its address is handed to the client. The time-out of 1 s is
        // the bound that the 3000 ms delay in the fault table has to exceed.
        Configure(server->BaseUrl(), {{"requestTimeout", 1.0}});
        ASSERT_TRUE(db.InitDB());
    }
    void TearDown() override {
        // The server goes first, while folder_ with its database file still exists; folder_ is a
        // member and is removed only when the fixture is destroyed.
        server.reset();
        ConnectionTest::TearDown();
    }
    // Logs in as a new player and keeps the id and token as the model sync would.
    void LogIn(ConnectionHandler& handler) {
        // A failed ASSERT in here ends only this helper and the calling test goes on, which is why
        // the first test checks the stored id again.
        Send(handler, RequestType::Login);
        ASSERT_EQ(answers.back().result, RequestResult::Ok) << answers.back().text;
        const auto reply = nlohmann::json::parse(answers.back().text);
        ZRPreferences::SetValue("playerId", std::to_string(reply.at("playerId").get<long long>()));
        ASSERT_TRUE(db.SaveSyncInfo("token", reply.at("token").get<std::string>()));
    }

    TempDir folder_{"zintar-game-server"};
    std::unique_ptr<GameServer> server;
    GameDB db;
};

// Sends four requests in a fixed order and then reads them from the journal by index: 0 is
// GetVersion, 1 the login, 2 GetData and 3 SyncData.
TEST_F(GameServerRequestsTest, ALoggedInPlayerDownloadsAndUploadsWithItsTokenAndStamps) {
    auto handler = Handler(&db);
    Send(*handler, RequestType::GetVersion);
    EXPECT_EQ(answers.back().result, RequestResult::Ok);
    LogIn(*handler);
    const std::string id = ZRPreferences::GetValue("playerId", "0");
    ASSERT_NE(id, "0");
    // The two stamps write UTC differently. Only the second holds a plus sign, which has to reach
    // the server as %2B, since a bare plus in a query is commonly read as a space.
    ASSERT_TRUE(db.SaveSyncInfo("lastStateUpdate", "2015-01-01T12:00:00Z"));
    ASSERT_TRUE(db.SaveSyncInfo("lastSharedStateUpdate", "2015-01-01T12:00:00+00:00"));
    Send(*handler, RequestType::GetData);
    EXPECT_EQ(answers.back().result, RequestResult::Ok) << answers.back().text;
    Send(*handler, RequestType::SyncData, "{\"playerData\":{\"progressState\":{\"maxLevel\":3}}}");
    EXPECT_EQ(answers.back().result, RequestResult::Ok) << answers.back().text;

    const auto journal = server->Journal();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].Header("token"), "");
    // Header gives an empty text here, so HasHeader is what tells an empty token header from an
    // absent one.
    EXPECT_TRUE(journal[0].HasHeader("token"));
    EXPECT_EQ(journal[1].method, "POST");
    EXPECT_EQ(journal[1].path, "/players/login");
    EXPECT_EQ(journal[1].query, "playerId=0&platform=Android");
    EXPECT_EQ(journal[1].body, " ");
    EXPECT_EQ(journal[1].Header("Content-Length"), "1");
    const std::string token = db.LoadSyncInfo("token");
    EXPECT_EQ(journal[2].method, "GET");
    EXPECT_EQ(journal[2].path, "/players/" + id);
    EXPECT_EQ(journal[2].query, "lastStateUpdate=2015-01-01T12:00:00Z&lastConfigUpdate=" +
                                    db.LoadSyncInfo("lastConfigUpdate") +
                                    "&lastSharedUpdate=2015-01-01T12:00:00%2B00:00&maxProgress=" +
                                    db.LoadSyncInfo("maxProgress"));
    EXPECT_EQ(journal[2].Header("Content-Length"), "0");
    // Starts at 2 because the token exists only after the login at index 1.
    for (std::size_t i = 2; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].Header("token"), token);
        EXPECT_EQ(journal[i].Header("clientVersion"), "1.0");
        EXPECT_EQ(journal[i].Header("clientConfigVersion"), "1.0");
        EXPECT_EQ(journal[i].Header("Content-Type"), "application/json");
    }
    EXPECT_EQ(journal[3].method, "POST");
    EXPECT_EQ(journal[3].Header("Content-Length"), std::to_string(journal[3].body.size()));
}

// Each row puts one fault on the server time endpoint, sends GetServerTime once and checks the
// result and the number of attempts.
TEST_F(GameServerRequestsTest, TheServersFaultsAreRetriedOrHandedOverAsTheyShouldBe) {
    struct Case {
        const char* what;
        Fault fault;
        // The RequestResult cast to int: in these rows 1 goes with an error object in the body,
        // and 2 with a dropped, headerless or late reply.
        int result;
        std::size_t sends;
    };
    auto make = [](auto&& set) {
        Fault f;
        set(f);
        return f;
    };
    // The same status 500 has three outcomes. With the body {} it is retried, and as that fault
    // lasts for 2 replies the third attempt gets through with 200. With the error object it is
    // final after one send. With ZRSTATUS 100 it counts as 200, so that header outweighs the
    // status line.
    const Case cases[] = {
        {"500 twice, then Ok",
         make([](Fault& f) { f.status = 500; f.body = "{}"; f.handle = false; f.times = 2; }), 200, 3},
        {"500 with its error object", make([](Fault& f) { f.status = 500; f.handle = false; }), 1, 1},
        {"dropped every time", make([](Fault& f) { f.drop = true; }), 2, 3},
        {"cut short", make([](Fault& f) { f.partialBytes = 3; }), 500, 3},
        {"ZRSTATUS 503", make([](Fault& f) { f.zrStatus = "503"; }), 503, 1},
        {"ZRSTATUS 100", make([](Fault& f) { f.status = 500; f.zrStatus = "100"; }), 200, 1},
        {"HTTP/2 line, no ZRSTATUS", make([](Fault& f) { f.statusLine = "HTTP/2 200"; f.omitZrStatus = true; }), 500, 3},
        {"the update error", make([](Fault& f) { f.body = GameServer::ErrorBody(17, "https://store"); }), 1, 1},
        {"status 401", make([](Fault& f) { f.status = 401; f.body = "{}"; }), 401, 1},
        {"no headers", make([](Fault& f) { f.noHeaders = true; }), 2, 3},
        {"slower than the time-out", make([](Fault& f) { f.delay = std::chrono::milliseconds(3000); }), 2, 3},
    };
    auto handler = Handler(&db);
    LogIn(*handler);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->ClearJournal();
        server->SetFault(Endpoint::ServerTime, c.fault);
        // The retries have to stay inside the request layer: up to three sends still add exactly
        // one answer.
        const std::size_t before = answers.size();
        engine::LogCapture log;
        Send(*handler, RequestType::GetServerTime);
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(static_cast<int>(answers.back().result), c.result) << answers.back().text;
        // The client logs this line at each attempt, so the count gives the attempts even where
        // the journal holds more requests.
        EXPECT_EQ(log.Count("SERVER REQUEST: GetServerTime"), c.sends);
        // The HTTP client may itself send again once on a kept connection the server closed unanswered.
        EXPECT_GE(server->Journal().size(), c.sends);
        server->ClearFaults();
    }
}

// The country option DE from SetUp comes back as a name from the country table. The service gets a
// second handler on the same db, where LogIn has stored the token.
TEST_F(GameServerRequestsTest, TheCountryComesFromTheServer) {
    auto handler = Handler(&db);
    LogIn(*handler);
    RegionalService service;
    service.connectionHandler = Handler(&db);
    service.routineRunner = std::make_shared<TestRoutineRunner>();
    std::string name;
    service.GetCountryName(false).Then([&](const std::string& n) { name = n; });
    ASSERT_TRUE(StepUntil([&] { return !name.empty(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
    EXPECT_EQ(name, "Germany");
}

}  // namespace
