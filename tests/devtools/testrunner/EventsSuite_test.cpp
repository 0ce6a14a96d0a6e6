// The events suite over the real event service and a local game server on
// loopback: which rows exist, the preconditions asked at each press (so no
// row indexes an empty list), and what the register, leaderboard and score
// rows report.
#include <gtest/gtest.h>

#include <httplib.h>

#include "../../social/events/EventWorld.h"
#include "TempDir.h"
#include "devtools/suites/TestSuites.h"
#include "game-server/server/GameServer.h"

namespace Zintar::testing {
namespace {

using Code = TestCaseResultCode;
using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using zintar::gameserver::GameServer;
using zintar::gameserver::GameServerOptions;

// Presses the rows of the events suite against a real game server running in the same process.
// SetUp starts the server and points the configuration at it; Open logs a player in, prepares the
// local database, starts the event service and builds the suite over it; Press runs one row and
// steps frames until its callback reports. A test has to call Open before it presses anything.
// Results are judged by code and detail text, and the state model is read where a row must also
// have changed an event.
class EventsSuite : public EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        GameServerOptions options;
        // The server's database lives in the fixture's own temporary folder, so registrations and
        // scores from one test are not there in the next.
        options.databasePath = (folder_.path() / "server.db").string();
        server = std::make_unique<GameServer>(options);
        server->Start();
        // The address is read after Start. The request timeout of two seconds is far below the
        // twenty that Press waits, so a stalled request can still be reported as a result.
        Configure(server->BaseUrl(), {{"requestTimeout", 2.0}});
    }
    void TearDown() override {
        // Released from the user down to what is used: the suite holds the service, and the
        // service sends requests to the server. The base fixture is torn down last.
        suite.reset();
        service.reset();
        server.reset();
        EventWorld::TearDown();
    }

    // Logs a player in on the server, names it and opens the suite over the event service.
    void Open(const std::string& playerName, bool withEvent = true) {
        const std::string url = server->BaseUrl();
        // The port is the text after the last colon of the base URL, so one ending in ":8080"
        // gives 8080.
        httplib::Client client("127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
        auto reply = client.Post("/players/login?playerId=0&platform=Android",
                                 httplib::Headers{{"clientVersion", "1.0"}, {"clientConfigVersion", "1.0"}}, " ",
                                 "application/json");
        // The reply is tested before its status, because a failed connection yields no response
        // object to read.
        ASSERT_TRUE(reply && reply->status == 200);
        const auto me = json::parse(reply->body);
        // The id goes to the preferences and the token to the sync info. Both have to be stored
        // before the service starts, so that its requests are sent as the player just logged in.
        ZRPreferences::SetValue("playerId", std::to_string(me.at("playerId").get<long long>()));
        ASSERT_TRUE(db->SaveSyncInfo("token", me.at("token").get<std::string>()));
        // The name is joined into JSON inside an SQL string without escaping, so tests must pass
        // plain names without quotes. An empty name stands for a player who has not chosen one.
        Exec(R"(UPDATE state SET state_data = '{"playerName":")" + playerName +
             R"("}' WHERE state_id = 'socialState')");
        if (withEvent) Row("event_config", Event("cup", At(9, 0), At(20, 0)));
        // The name and the event row are written before this call, so the service starts with them
        // in the database.
        Start();
        suite = std::make_shared<EventsTestSuite>();
        suite->eventSystemService = service;
        suite->socialStateModel = socialState;
        suite->networkCheck = network;
        // Init makes the list of rows, so it comes after the three dependencies are assigned.
        // Whether the player has a name at this moment decides if there is a rename row.
        suite->Init();
    }

    const TestCase& RowNamed(const std::string& description) const {
        for (const auto& row : suite->tests)
            if (row->Description == description) return *row;
        ADD_FAILURE() << "no row " << description;
        // Returned by reference after the failure is recorded, so it has to be static to outlive
        // the call.
        static const TestCase none;
        return none;
    }
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& row : suite->tests) out.push_back(row->Description);
        return out;
    }
    // Presses the row and steps frames until it reports (or the time runs out).
    std::optional<TestCaseResult> Press(const std::string& description, bool expectReport = true) {
        // The callback shares ownership of the result, so a report that arrives after Press has
        // given up still writes to live memory.
        auto shown = std::make_shared<std::optional<TestCaseResult>>();
        RowNamed(description).Run([shown](const TestCaseResult& r) { *shown = r; });
        if (expectReport) {
            // The answer comes from a real server over a socket, so the wait is given in real
            // seconds and not as a number of frames.
            EXPECT_TRUE(::zintar::testing::StepUntil([&] { return shown->has_value(); },
                                                     {.frames = 0, .dt = 0.1f, .realSeconds = 20}))
                << description;
        }
        return *shown;
    }

    ::zintar::testing::TempDir folder_{"zintar-events-suite"};
    std::unique_ptr<GameServer> server;
    std::shared_ptr<EventsTestSuite> suite;
};

// The order of the presses is part of the test: renaming comes first so that the registration
// carries the new name, and the leaderboard is asked once before registering to see it refused.
TEST_F(EventsSuite, ANamedPlayerRegistersReadsBothLeaderboardsAndRaisesTheScore) {
    Open("Ann");
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Set Player Name", "Register to Event", "Get top leaderboard",
                                                        "Get neighbors leaderboard", "Update Event Score"}));

    const auto renamed = Press("Set Player Name");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->Result, Code::Success);
    const std::string name = socialState->GetPlayerName();
    // "TestUser" has eight letters and is followed by a three-digit number. That is why the number
    // is read from index 8 and has to lie between 100 and 999.
    ASSERT_EQ(name.size(), std::string("TestUser").size() + 3) << name;
    EXPECT_EQ(name.rfind("TestUser", 0), 0u);
    const int number = std::stoi(name.substr(8));
    EXPECT_GE(number, 100);
    EXPECT_LE(number, 999);
    EXPECT_EQ(renamed->Details, "Set player name: " + name);

    const auto none = Press("Get top leaderboard");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Result, Code::CannotArrange) << "not registered yet";
    EXPECT_EQ(none->Details, "No Current Events");

    const auto registered = Press("Register to Event");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Result, Code::Success) << registered->Details;
    ASSERT_TRUE(stateModel->GetEvent("cup"));
    EXPECT_EQ(registered->Details, stateModel->GetEvent("cup")->ToLogString());
    EXPECT_NE(registered->Details.find("PlayerName=" + name), std::string::npos) << "the new name was sent";

    const auto top = Press("Get top leaderboard");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Result, Code::Success);
    // The rank is 1 because this is the only player the test has registered on a fresh server.
    // Only the start of the text is fixed; the name is looked for separately, since it differs
    // from run to run.
    EXPECT_EQ(top->Details.rfind("Got Top leaderboard:\nPlayer Rank::1\nLeaderboard data::[[LeaderboardPlayerData:", 0),
              0u)
        << top->Details;
    EXPECT_NE(top->Details.find("playerName=" + name), std::string::npos) << top->Details;

    const auto near = Press("Get neighbors leaderboard");
    ASSERT_TRUE(near);
    EXPECT_EQ(near->Result, Code::Success) << near->Details;
    EXPECT_EQ(near->Details.rfind("Got Neighbors leaderboard:\nPlayer Rank::", 0), 0u) << near->Details;

    // With expectReport false no frames are stepped, so the score read on the next line must
    // already have reached 10 when the press returns.
    EXPECT_FALSE(Press("Update Event Score", false)) << "the score row reports nothing";
    EXPECT_EQ(stateModel->GetEvent("cup")->score, 10);
}

TEST_F(EventsSuite, PreconditionsAreAskedAtEachPressBeforeAnyListIsRead) {
    Open("");
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Register to Event", "Get top leaderboard",
                                                        "Get neighbors leaderboard", "Update Event Score"}))
        << "no name when opened: no rename row";
    struct Case {
        const char* row;
        bool online;
        const char* expected;
    };
    // The first two cases show the order of the checks: the player has no name in either, yet
    // offline the network is named as the reason. The name is looked at only when there is a
    // connection.
    for (const Case& c : {Case{"Register to Event", true, "Cannot register to an event without a defined player name"},
                          Case{"Register to Event", false, "No Network Connection"},
                          Case{"Get neighbors leaderboard", false, "No Network Connection"},
                          Case{"Get neighbors leaderboard", true, "No Current Events"},
                          Case{"Update Event Score", true, "No Current Events"}}) {
        network->OnProbeResult(c.online);
        // A report is awaited for every case, the score row included: it stays silent when it runs
        // but does say why it cannot.
        const auto shown = Press(c.row);
        ASSERT_TRUE(shown) << c.row;
        EXPECT_EQ(shown->Result, Code::CannotArrange) << c.row;
        EXPECT_EQ(shown->Details, c.expected) << c.row << (c.online ? " online" : " offline");
    }
    // A name given after opening lets the registration through on the next press.
    network->OnProbeResult(true);
    // The rows are not rebuilt after this. The register row alone has to notice the new name,
    // because it reads the name at each press.
    socialState->SetPlayerName("Bo");
    const auto registered = Press("Register to Event");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Result, Code::Success) << registered->Details;
}

TEST_F(EventsSuite, WithoutAnOpenEventOrWithARefusalTheRowsSayWhy) {
    Open("Ann", /*withEvent=*/false);
    const auto shown = Press("Register to Event");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Result, Code::CannotArrange);
    EXPECT_EQ(shown->Details, "No Available Events");

    Row("event_config", Event("cup", At(9, 0), At(20, 0)));
    // Opening again replaces the suite and restarts the service over the event row just added.
    // withEvent stays false so that Open does not insert the same event a second time.
    Open("Ann", /*withEvent=*/false);
    Fault fault;
    fault.status = 401;
    fault.body = "not yours";
    // Only the register endpoint is made to refuse; the login inside Open has already succeeded.
    // The row must report a failure, not an unmet precondition, and pass the server's body on
    // unchanged.
    server->SetFault(Endpoint::EventRegister, fault);
    const auto refused = Press("Register to Event");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Result, Code::Failure);
    EXPECT_EQ(refused->Details, "not yours");
}

}  // namespace
}  // namespace Zintar::testing
