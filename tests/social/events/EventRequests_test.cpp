// The event requests against the local game server on loopback: the exact
// paths, bodies and escaping the server got, the registration saved as the
// player's row, the two bucket leaderboards, and what the caller gets when the
// server refuses.
#include <gtest/gtest.h>

#include <httplib.h>

#include "EventWorld.h"
#include "TempDir.h"
#include "game-server/server/GameServer.h"

namespace Zintar::testing {
namespace {

using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using zintar::gameserver::GameServer;
using zintar::gameserver::GameServerOptions;
using zintar::gameserver::JournalEntry;

// Sends the event service's requests over real HTTP to a game server running inside the test, and
// checks both ends: the outcome of the service's promise and the server's journal of what arrived.
// A test first shapes the server, with a fault on an endpoint or with rival players added through
// the plain HTTP client, then calls the service and lets Wait step until the promise settles. The
// service and the plain client can act for the same player, because the id and token from the
// set-up's login are kept for both.
class EventRequests : public EventWorld {
protected:
    // The order matters: the server must be running before its URL is known, the login needs the
    // client, and the player's id, token, name and the event row must be in place before Start
    // brings up the service.
    void SetUp() override {
        EventWorld::SetUp();
        GameServerOptions options;
        options.databasePath = (folder_.path() / "server.db").string();
        options.journalBytes = 16 << 20;  // the test reads the journal
        // Three registrations fill a bucket and the fourth opens bucket 2, which the ranking test
        // counts on.
        options.eventBucketSize = 3;
        server = std::make_unique<GameServer>(options);
        server->Start();
        Configure(server->BaseUrl(), {{"requestTimeout", 2.0}});
        client = std::make_unique<httplib::Client>("127.0.0.1", Port());
        // The client sends paths as written here, so a rival's name must already be fit for a
        // query string.
        client->set_url_encode(false);
        const auto me = Login();
        playerId = std::to_string(me.first);
        ZRPreferences::SetValue("playerId", playerId);
        ASSERT_TRUE(db->SaveSyncInfo("token", me.second));
        // The name mixes a space, an ampersand, a slash and a non-ASCII letter to exercise the
        // query escaping. An UPDATE changes nothing when no row matches, so the socialState row
        // must already exist.
        Exec(R"(UPDATE state SET state_data = '{"playerId":")" + playerId +
             R"(","playerName":"Ann & Bo/ü"}' WHERE state_id = 'socialState')");
        Row("event_config", Event("cup", At(9, 0), At(20, 0)));
        Start();
        // Drops the set-up's own traffic, so a test's journal begins with its own requests.
        server->ClearJournal();
    }
    // The service and the client are let go before the server they talk to.
    void TearDown() override {
        service.reset();
        client.reset();
        server.reset();
        EventWorld::TearDown();
    }

    // Takes the digits after the last colon, since the scheme has a colon of its own: a URL ending
    // in ":8080" gives 8080.
    int Port() const {
        const std::string url = server->BaseUrl();
        return std::stoi(url.substr(url.rfind(':') + 1));
    }
    // A login has no token yet; an empty one leaves the header out instead of sending it blank.
    static httplib::Headers Headers(const std::string& token) {
        httplib::Headers headers{{"clientVersion", "1.0"}, {"clientConfigVersion", "1.0"}};
        if (!token.empty()) headers.emplace("token", token);
        return headers;
    }
    // Another player on the server: logged in, registered in "cup" and holding this score.
    std::pair<long long, std::string> Login() {
        // Each login has to yield a different player: the set-up takes one for the player under
        // test, and Rival takes one for each rival.
        auto reply = client->Post("/players/login?playerId=0&platform=Android", Headers(""), " ", "application/json");
        EXPECT_TRUE(reply && reply->status == 200);
        const auto body = json::parse(reply->body);
        return {body.at("playerId").get<long long>(), body.at("token").get<std::string>()};
    }
    // Registers a new player, then uploads a score for it. The bucket follows from the order of
    // registrations, so the order of Rival calls in a test matters. A failed ASSERT leaves just
    // this helper; the calling test runs on, marked as failed.
    void Rival(const std::string& name, int score) {
        const auto [id, token] = Login();
        const std::string player = std::to_string(id);
        auto reg = client->Post(("/events/cup/players/" + player + "?playerName=" + name).c_str(), Headers(token), " ",
                                "application/json");
        ASSERT_TRUE(reg && reg->status == 200);
        // Starts from the row the server answered, so its bucket and other fields go back
        // unchanged and the score alone differs.
        json row = json::parse(reg->body);
        row["score"] = score;
        const json upload = {{"playerData", json::object()}, {"listStateData", {{"event_state", {row}}}}};
        auto up = client->Post(("/players/" + player + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0").c_str(),
                               Headers(token), upload.dump(), "application/json");
        ASSERT_TRUE(up && up->status == 200) << (up ? up->body : "");
    }

    // What a promise came to: a value or an error message. With neither set it is still pending,
    // or Wait gave up on it.
    template <class T>
    struct Outcome {
        std::optional<T> value;
        std::optional<std::string> error;
        bool Settled() const { return value || error; }
    };
    // Turns a promise into a plain result by stepping until it settles, for up to 20 real seconds.
    // On a timeout the expectation fails and the returned outcome is empty, so tests check value
    // or error before reading it.
    template <class T>
    Outcome<T> Wait(promise::Promise<T> promise) {
        // Shared with both callbacks, so a promise that settles after the timeout still writes to
        // a live object.
        auto outcome = std::make_shared<Outcome<T>>();
        promise.Then([outcome](const T& v) { outcome->value = v; })
            .Catch([outcome](const promise::Error& e) { outcome->error = e.Message(); });
        EXPECT_TRUE(::zintar::testing::StepUntil([&] { return outcome->Settled(); },
                                                 {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
        return *outcome;
    }
    // Copies the entries of one endpoint in journal order, so logins and uploads do not disturb a
    // test's counts.
    std::vector<JournalEntry> Journal(Endpoint endpoint) const {
        std::vector<JournalEntry> found;
        for (const auto& entry : server->Journal())
            if (entry.endpoint == endpoint) found.push_back(entry);
        return found;
    }

    ::zintar::testing::TempDir folder_{"zintar-event-server"};
    // Declared after folder_ and so destroyed before it: the directory outlives the server whose
    // database lies in it.
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string playerId;
};

TEST_F(EventRequests, RegisteringPostsTheEscapedNameAndKeepsTheServersRow) {
    const auto outcome = Wait(service->RegisterToEvent("cup"));
    ASSERT_TRUE(outcome.value) << outcome.error.value_or("");
    const auto sent = Journal(Endpoint::EventRegister);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/events/cup/players/" + playerId);
    // The space becomes "+", the ampersand %26 and the slash %2f; the last letter is two bytes in
    // UTF-8, hence %c3%bc.
    EXPECT_EQ(sent[0].query, "playerName=Ann+%26+Bo%2f%c3%bc");
    EXPECT_EQ(sent[0].body, " ");
    EXPECT_EQ(sent[0].Header("Content-Length"), "1");

    const auto& row = *outcome.value;
    // Compares pointers: the promise hands out the very object the model holds, not a copy.
    EXPECT_EQ(row, stateModel->GetEvent("cup")) << "the model's row";
    EXPECT_EQ(row->bucket, 1);
    EXPECT_EQ(row->playerName, "Ann & Bo/ü");
    EXPECT_EQ(Scalar("SELECT event_state_sync FROM event_state WHERE event_state_id = 'cup'"), "3")
        << "the server's row is not uploaded again";
    // No second Start here: the service has to notice the new registration by itself.
    EXPECT_EQ(service->CheckEventState(), EventDispatch::showCurrent);
}

// The local row claims score 99 in bucket 7. The server's fresh row, score 0 in bucket 1, wins
// outright; the higher local score is not merged in.
TEST_F(EventRequests, ARegistrationAnswerReplacesAnExistingRow) {
    Row("event_state", Entry("cup", 99, 7));
    Start();
    const auto outcome = Wait(service->RegisterToEvent("cup"));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ((*outcome.value)->score, 0);
    EXPECT_EQ((*outcome.value)->bucket, 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM event_state"), "1");
}

// The reply's body becomes the error message, no local row is made, and the 401 also puts the
// model sync on hold.
TEST_F(EventRequests, ARefusedRegistrationRejectsWithTheReplyAndHoldsTheSync) {
    Fault fault;
    fault.status = 401;
    fault.body = "not yours";
    server->SetFault(Endpoint::EventRegister, fault);
    const auto outcome = Wait(service->RegisterToEvent("cup"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "not yours");
    EXPECT_EQ(modelSync->State(), ModelSyncService::SyncLoopState::DisconnectedOnHold);
    EXPECT_FALSE(stateModel->GetEvent("cup"));
}

TEST_F(EventRequests, AnAnswerThatNamesNoRowRejects) {
    Fault fault;
    // Valid JSON with a score but no id: the answer is turned down for its content, not for a
    // refusing status.
    fault.body = "{\"score\":1}";
    server->SetFault(Endpoint::EventRegister, fault);
    const auto outcome = Wait(service->RegisterToEvent("cup"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Could not load event");
}

// Cy, the player and Di fill bucket 1, and Ed's 99 lands in bucket 2. The scores 30, 12 and 5
// therefore put the player second; were the buckets mixed, Ed would lead the list.
TEST_F(EventRequests, TheTopOfThePlayersBucketFindsThePlayersRank) {
    Rival("Cy", 30);
    ASSERT_TRUE(Wait(service->RegisterToEvent("cup")).value);
    Rival("Di", 5);
    Rival("Ed", 99);  // the fourth registration: bucket 2
    auto row = stateModel->GetEvent("cup");
    row->score = 12;
    stateModel->SaveEvent(*row);
    // The server ranks uploaded scores; upload ours the way the sync would.
    const json upload = {{"playerData", json::object()}, {"listStateData", {{"event_state", {json(*stateModel->GetEvent("cup"))}}}}};
    // Sent with the token saved in the set-up, which belongs to this playerId. The row is fetched
    // from the model again after SaveEvent, since a save replaces the model's row objects.
    auto up = client->Post(("/players/" + playerId + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0").c_str(),
                           Headers(db->LoadSyncInfo("token")), upload.dump(), "application/json");
    ASSERT_TRUE(up && up->status == 200);
    server->ClearJournal();

    const auto top = Wait(service->GetTopLeaderboard("cup"));
    ASSERT_TRUE(top.value && top.value->leaderboardData);
    const auto sent = Journal(Endpoint::EventTop);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/events/cup/bucket/1/leaderboard/top");
    EXPECT_EQ(sent[0].Header("Content-Length"), "0");
    std::vector<std::string> names;
    for (const auto& line : *top.value->leaderboardData) names.push_back(line.playerName);
    EXPECT_EQ(names, (std::vector<std::string>{"Cy", "Ann & Bo/ü", "Di"}));
    // The rank is the player's position among the returned lines, counted from 1.
    EXPECT_EQ(top.value->rank, 2);

    const auto near = Wait(service->GetRankAndNeighbours("cup"));
    ASSERT_TRUE(near.value && near.value->leaderboardData) << near.error.value_or("");
    const auto asked = Journal(Endpoint::EventNeighbors);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "/events/cup/bucket/1/leaderboard/neighbors");
    // The request carries the model's own score, 12, for the server to place.
    EXPECT_EQ(asked[0].query, "score=12");
    EXPECT_EQ(near.value->rank, 2);
    EXPECT_EQ(near.value->leaderboardData->size(), 3u);
}

// A missing row reads as bucket 0 and score 0, so the requests still go out instead of failing
// early.
TEST_F(EventRequests, WithoutARowTheLeaderboardsAskBucketAndScoreZero) {
    const auto top = Wait(service->GetTopLeaderboard("cup"));
    ASSERT_TRUE(top.value);
    EXPECT_EQ(top.value->rank, -1) << "the player is not among the lines";
    EXPECT_EQ(Journal(Endpoint::EventTop).at(0).path, "/events/cup/bucket/0/leaderboard/top");
    // The outcome is ignored on purpose, but the wait is needed for the request to reach the
    // journal.
    Wait(service->GetRankAndNeighbours("cup"));
    EXPECT_EQ(Journal(Endpoint::EventNeighbors).at(0).query, "score=0");
}

// The two calls report failure differently. The top resolves with rank -1 and no lines, so its
// callers must check leaderboardData; the neighbours call rejects with the reply's body.
TEST_F(EventRequests, AFailedTopStillResolvesWhileAFailedRankRejects) {
    Fault fault;
    fault.status = 404;
    fault.body = "gone";
    server->SetFault(Endpoint::EventTop, fault);
    server->SetFault(Endpoint::EventNeighbors, fault);
    const auto top = Wait(service->GetTopLeaderboard("cup"));
    ASSERT_TRUE(top.value);
    EXPECT_EQ(top.value->rank, -1);
    EXPECT_FALSE(top.value->leaderboardData);
    EXPECT_NE(modelSync->State(), ModelSyncService::SyncLoopState::DisconnectedOnHold)
        << "the top's failure does not reach the model sync";

    const auto near = Wait(service->GetRankAndNeighbours("cup"));
    ASSERT_TRUE(near.error);
    EXPECT_EQ(*near.error, "gone");

    Fault garbled;
    // A number where a list of lines belongs: an answer that cannot be read ends like a refused
    // one, resolved without lines.
    garbled.body = "{\"topLeaderboard\": 3}";
    server->SetFault(Endpoint::EventTop, garbled);
    const auto unreadable = Wait(service->GetTopLeaderboard("cup"));
    ASSERT_TRUE(unreadable.value);
    EXPECT_FALSE(unreadable.value->leaderboardData);
}

}  // namespace
}  // namespace Zintar::testing
