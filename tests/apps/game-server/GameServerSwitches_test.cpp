// The local game server's test switches and journal: each fault form as the
// bytes on the wire, faults per endpoint and for a number of replies,
// faults after the request took effect (the client's repeat must then be
// harmless) or before, and the journal of requests as they came.
#include <thread>

#include "ServerWorld.h"

namespace zintar::gameserver::testing {
namespace {

// Cuts raw replies into their parts, because these tests check the bytes themselves, which an HTTP
// client would hide or reject.
class GameServerSwitchesTest : public ServerWorld {
protected:
    // A reply without a line end is returned whole, so an empty reply gives an empty status line.
    std::string StatusLine(const std::string& reply) const { return reply.substr(0, reply.find("\r\n")); }
    // The 4 keeps the blank line in the block. The last header is then also followed by a line end
    // and can be searched for like the others.
    std::string HeaderBlock(const std::string& reply) const { return reply.substr(0, reply.find("\r\n\r\n") + 4); }
    std::string BodyOf(const std::string& reply) const {
        std::size_t at = reply.find("\r\n\r\n");
        return at == std::string::npos ? "" : reply.substr(at + 4);
    }
    // Whether a request to the endpoint has reached the server (its journal
    // keeps it before any delay); the other thread's request is awaited, not
    // guessed at with a sleep.
    bool Arrived(Endpoint endpoint) const {
        // The limit turns a request that never arrives into a failed check instead of a test that
        // hangs. It uses the steady clock, which changes of the system time do not affect.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const JournalEntry& entry : server->Journal())
                if (entry.endpoint == endpoint) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

// Sends one request per fault form to the same endpoint and compares the raw reply. The forms are
// independent of each other: a fault may change the status line, ZRSTATUS, the body or the headers
// and leave the rest as usual.
TEST_F(GameServerSwitchesTest, EachFaultFormIsSentAsItSays) {
    Player player = Login();
    const std::string target = "/serverTime";
    // A missing value means different things in the two optional fields: without zrs the header
    // must be absent from the reply, while without body the body is simply not checked.
    struct Case {
        const char* what;
        Fault fault;
        std::string statusLine;           // expected first line ("" when nothing is sent)
        std::optional<std::string> zrs;   // expected ZRSTATUS line, none when absent
        std::optional<std::string> body;  // expected body when it matters
    };
    // The plain status changes both places: the status line and ZRSTATUS say 500.
    Fault status500;
    status500.status = 500;
    // A status line given as text replaces only that line. ZRSTATUS still comes from the real
    // result and stays 200.
    Fault http2;
    http2.statusLine = "HTTP/2 200";
    Fault oddReason;
    oddReason.statusLine = "HTTP/1.1 500 Internal ServerError";
    oddReason.omitZrStatus = true;
    // The reverse case: the HTTP status stays 200 and only ZRSTATUS reports a failure. It is a
    // string so that "abc" can be sent too.
    Fault zr503;
    zr503.zrStatus = "503";
    Fault zrText;
    zrText.zrStatus = "abc";
    Fault errorBody;
    // The arguments land in code, message and title, and the remaining fields of the error are
    // empty strings.
    errorBody.body = GameServer::ErrorBody(17, "https://store/app", "Update");
    Fault bare;
    // Without a Content-Length the client can tell the end of the body only by the closing of the
    // connection.
    bare.noHeaders = true;
    bare.body = "{}";
    const Case cases[] = {
        {"status", status500, "HTTP/1.1 500 Internal Server Error", "ZRSTATUS: 500", std::nullopt},
        {"another protocol version", http2, "HTTP/2 200", "ZRSTATUS: 200", std::nullopt},
        {"a status line not in the client's table, no ZRSTATUS", oddReason, "HTTP/1.1 500 Internal ServerError",
         std::nullopt, std::nullopt},
        {"ZRSTATUS value", zr503, "HTTP/1.1 200 OK", "ZRSTATUS: 503", std::nullopt},
        {"ZRSTATUS not a number", zrText, "HTTP/1.1 200 OK", "ZRSTATUS: abc", std::nullopt},
        {"error body", errorBody, "HTTP/1.1 200 OK", "ZRSTATUS: 200",
         R"({"error":{"message":"https://store/app","type":"","code":17,"title":"Update","when":""}})"},
        {"no headers", bare, "HTTP/1.1 200 OK", std::nullopt, "{}"},
    };
    for (const Case& c : cases) {
        // Setting a fault replaces the one set before for the endpoint, so the cases need no
        // clearing in between. The last one stays in force and serves the check after the loop.
        server->SetFault(Endpoint::ServerTime, c.fault);
        std::string reply = RawExchange(RawGet(target, player.token));
        EXPECT_EQ(StatusLine(reply), c.statusLine) << c.what;
        std::string headers = HeaderBlock(reply);
        if (c.zrs) {
            // The line ends on both sides make this a match of the whole line: a value that only
            // begins with the expected one would not be found.
            EXPECT_NE(headers.find("\r\n" + *c.zrs + "\r\n"), std::string::npos) << c.what << "\n" << headers;
        } else {
            EXPECT_EQ(headers.find("ZRSTATUS"), std::string::npos) << c.what << "\n" << headers;
        }
        if (c.body) {
            EXPECT_EQ(BodyOf(reply), *c.body) << c.what;
        }
    }
    // Without headers nothing but the status line comes before the body.
    EXPECT_EQ(HeaderBlock(RawExchange(RawGet(target, player.token))), "HTTP/1.1 200 OK\r\n\r\n");
}

// Covers the two ways a connection can fail the client: nothing at all, or a body that ends before
// its announced length.
TEST_F(GameServerSwitchesTest, ADroppedReplySendsNothingAndAPartialOneLessThanItAnnounces) {
    Player player = Login();
    Fault drop;
    drop.drop = true;
    server->SetFault(Endpoint::ServerTime, drop);
    EXPECT_EQ(RawExchange(RawGet("/serverTime", player.token)), "");
    // The ordinary client reports a missing reply as status 0.
    EXPECT_EQ(Get("/serverTime", player.token).status, 0);

    Fault partial;
    partial.partialBytes = 5;
    server->SetFault(Endpoint::ServerTime, partial);
    std::string reply = RawExchange(RawGet("/serverTime", player.token));
    std::size_t at = reply.find("\r\n\r\n");
    ASSERT_NE(at, std::string::npos);
    const std::string whole = R"({"serverTime":"2026-01-10T12:00:00Z"})";
    // Content-Length announces the 37 bytes of the whole body, but only the first five, {"ser, are
    // sent.
    EXPECT_EQ(reply.substr(at + 4), whole.substr(0, 5));
    EXPECT_NE(reply.find("Content-Length: " + std::to_string(whole.size()) + "\r\n"), std::string::npos) << reply;
    // The status line arrived with 200, yet the client must count the cut reply as failed.
    EXPECT_EQ(Get("/serverTime", player.token).status, 0);

    // A cut longer than the body still leaves the reply short.
    partial.partialBytes = 1000;
    server->SetFault(Endpoint::ServerTime, partial);
    reply = RawExchange(RawGet("/serverTime", player.token));
    // The body has 37 bytes and cannot be cut at 1000. The server sends it whole and announces 38,
    // so the client still waits for a byte that never comes.
    EXPECT_NE(reply.find("Content-Length: " + std::to_string(whole.size() + 1) + "\r\n"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), whole);
}

TEST_F(GameServerSwitchesTest, AFaultHoldsForItsEndpointAndItsCountOnly) {
    Player player = Login();
    Fault twice;
    twice.status = 500;
    // The count goes down with each reply of the faulty endpoint: 500, 500, then 200.
    twice.times = 2;
    server->SetFault(Endpoint::ServerTime, twice);
    // A request to another endpoint is neither affected nor counted, or the second 500 below would
    // be missing.
    EXPECT_EQ(Get("/country", player.token).status, 200);
    EXPECT_EQ(Get("/serverTime", player.token).status, 500);
    EXPECT_EQ(Get("/serverTime", player.token).status, 500);
    EXPECT_EQ(Get("/serverTime", player.token).status, 200);

    // Without a count a fault has no end of its own and stays until it is cleared.
    Fault always;
    always.status = 404;
    server->SetFault(Endpoint::Country, always);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get("/country", player.token).status, 404);
    server->ClearFault(Endpoint::Country);
    EXPECT_EQ(Get("/country", player.token).status, 200);

    // Two endpoints are made faulty so that a ClearFaults that cleared only one of them would be
    // noticed.
    server->SetFault(Endpoint::Country, always);
    server->SetFault(Endpoint::Version, always);
    server->ClearFaults();
    EXPECT_EQ(Get("/country", player.token).status, 200);
    EXPECT_EQ(Get("/version").status, 200);
}

TEST_F(GameServerSwitchesTest, AnUploadWhoseReplyIsLostHasTakenEffectAndItsRepeatChangesNothing) {
    Player player = Login();
    Json upload = {{"playerData", {{"progressState", {{"maxLevel", 3}}}}}};
    Fault lost;
    // A fault lets the request be handled unless told otherwise. The upload is stored and only its
    // reply is lost, which the client cannot tell from a request that never arrived.
    lost.drop = true;
    lost.times = 1;
    server->SetFault(Endpoint::Upload, lost);
    EXPECT_EQ(Upload(player, upload).status, 0);
    EXPECT_EQ(Sql("SELECT body FROM player_states"), R"({"maxLevel":3})");
    const std::optional<std::string> stamp = Sql("SELECT changed FROM player_states");

    // The clock must move before the repeat. Otherwise a rewritten row would get the same stamp,
    // and the comparison below would prove nothing.
    now += 1;
    EXPECT_EQ(Upload(player, upload).status, 200);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM player_states"), "1");
    // An upload equal to what is stored must not count as a change, so the row keeps its first
    // stamp.
    EXPECT_EQ(Sql("SELECT changed FROM player_states"), stamp);
}

TEST_F(GameServerSwitchesTest, AFaultThatDoesNotHandleTheRequestChangesNothing) {
    Player player = Login();
    Fault refused;
    // The opposite of the lost reply: the fault answers in place of the endpoint, and the upload
    // never reaches the tables.
    refused.handle = false;
    refused.status = 500;
    server->SetFault(Endpoint::Upload, refused);
    Reply reply = Upload(player, {{"playerData", {{"progressState", {{"maxLevel", 3}}}}}});
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.zrStatus, "500");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM player_states"), "0");
}

TEST_F(GameServerSwitchesTest, ADelayedReplyComesLateAndOthersAreServedMeanwhile) {
    Player player = Login();
    Fault slow;
    slow.delay = std::chrono::milliseconds(2000);
    server->SetFault(Endpoint::ServerTime, slow);
    // Written by the waiting thread and read by the test thread while both run, so it must be
    // atomic.
    std::atomic<bool> slowDone{false};
    std::thread waiting([&] {
        // The slow request needs a client of its own, so that the request to the other endpoint
        // does not wait for the same connection.
        httplib::Client other("127.0.0.1", server->Port());
        auto result = other.Get("/serverTime", Headers(player.token));
        EXPECT_TRUE(result && result->status == 200);
        slowDone = true;
    });
    // Waiting for the journal makes sure the delay has begun. Without it the next request could be
    // answered before the slow one even arrived.
    ASSERT_TRUE(Arrived(Endpoint::ServerTime));
    EXPECT_EQ(Get("/country", player.token).status, 200);
    EXPECT_FALSE(slowDone.load());  // the delay holds one reply, not the server
    // Joined before the locals that the thread refers to go out of scope.
    waiting.join();
    EXPECT_TRUE(slowDone.load());
}

TEST_F(GameServerSwitchesTest, StoppingEndsADelayedReplyAtOnce) {
    Player player = Login();
    Fault stuck;
    // Far longer than the test may take, so only Stop can end the wait in time.
    stuck.delay = std::chrono::minutes(10);
    server->SetFault(Endpoint::ServerTime, stuck);
    std::thread waiting([&] {
        httplib::Client other("127.0.0.1", server->Port());
        // Two minutes is more than the one minute allowed below. If Stop left the reply hanging,
        // the client's own timeout would come too late to make the test pass.
        other.set_read_timeout(120, 0);
        // The client must get no result: a delayed reply is given up when the server stops, not
        // sent early.
        EXPECT_FALSE(other.Get("/serverTime", Headers(player.token)));
    });
    ASSERT_TRUE(Arrived(Endpoint::ServerTime));
    auto started = std::chrono::steady_clock::now();
    server->Stop();
    waiting.join();
    // Far below the ten minutes of the delay and the client's own two.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
}

TEST_F(GameServerSwitchesTest, TheJournalKeepsEveryRequestAsItCame) {
    Player player = Login();
    // Drops the login request, so that the registration is entry 0.
    server->ClearJournal();
    // Written out byte by byte, so that no client library can change the escapes, the case of the
    // header names or their order.
    std::string raw =
        "POST /events/ev%2F1/players/" + Id(player) + "?playerName=Ann+Lee%26Co HTTP/1.1\r\n"
        "Host: 127.0.0.1\r\nConnection: close\r\ntoken: " + player.token +
        "\r\nclientVersion: 1.0\r\nclientConfigVersion: 1.0\r\nContent-Length: 1\r\nContent-Type: application/json\r\n\r\n ";
    std::string reply = RawExchange(raw);
    ASSERT_NE(reply.find("HTTP/1.1 200 OK"), std::string::npos) << reply;
    // An unknown path is refused but still recorded, as the second entry with Endpoint::Unknown.
    EXPECT_NE(Get("/nowhere?x=1", player.token).status, 200);

    std::vector<JournalEntry> journal = server->Journal();
    ASSERT_EQ(journal.size(), 2u);
    const JournalEntry& entry = journal[0];
    EXPECT_EQ(entry.endpoint, Endpoint::EventRegister);
    EXPECT_EQ(entry.method, "POST");
    // The path and query are split at the "?" and otherwise kept as sent: "%2F" and "%26" are
    // still escaped here.
    EXPECT_EQ(entry.path, "/events/ev%2F1/players/" + Id(player));
    EXPECT_EQ(entry.query, "playerName=Ann+Lee%26Co");
    EXPECT_EQ(entry.body, " ");
    // The header was sent as "token" and is found as "TOKEN", so the lookup ignores case while the
    // stored names keep theirs.
    EXPECT_EQ(entry.Header("TOKEN"), player.token);
    EXPECT_EQ(entry.Header("Content-Length"), "1");
    // The request above has seven headers. The token is the third, after Host and Connection.
    ASSERT_GE(entry.headers.size(), 7u);
    EXPECT_EQ(entry.headers[2].first, "token");  // names and order as sent
    EXPECT_EQ(journal[1].endpoint, Endpoint::Unknown);
    EXPECT_EQ(journal[1].query, "x=1");

    // The decoded values the registration used: the id's escaped "/" and the name's "+".
    Json row = Json::parse(BodyOf(reply));
    // "%2F" is decoded only after the path has been split, or the id would fall into two segments
    // and the request would miss its endpoint.
    EXPECT_EQ(row.at("id"), "ev/1");
    EXPECT_EQ(row.at("playerName"), "Ann Lee&Co");
}

// Eight clients write and read back at once. Each player has only one writer, so whatever a reader
// gets must be exactly the round that was just acknowledged. Any other value is a mix-up or a lost
// write.
TEST_F(GameServerSwitchesTest, ClientsAtOnceEachGetTheirOwnRowsAndEveryAcknowledgedUploadIsKept) {
    constexpr int kClients = 8;
    constexpr int kRounds = 25;
    std::vector<Player> players;
    // Each player reads back through its second device: a device is not sent its own rows.
    std::vector<Player> readers;
    for (int i = 0; i < kClients; ++i) {
        players.push_back(Login());
        // Logging in with a known id adds a device to that player.
        readers.push_back(Login(Id(players.back())));
    }
    // Each thread writes only its own element, and the test reads them after the join, so no lock
    // is needed. The -1 stands for no upload acknowledged yet.
    std::vector<int> acknowledged(kClients, -1);
    std::vector<int> wrongReads(kClients, 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value, since the loop changes it while the threads run.
        clients.emplace_back([&, i] {
            httplib::Client own("127.0.0.1", server->Port());
            own.set_keep_alive(i % 2 == 0);  // half of them on one connection, half on a new one each time
            // The path is already in its final form and must not be escaped again.
            own.set_url_encode(false);
            const std::string path = "/players/" + Id(players[i]);
            for (int round = 0; round < kRounds; ++round) {
                Json body = {{"playerData", {{"progressState", {{"owner", i}, {"round", round}}}}}};
                auto put = own.Post((path + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0").c_str(),
                                    Headers(players[i].token), body.dump(), "application/json");
                // A failed upload is not counted as acknowledged. The check at the end then fails
                // only if the last round was missed.
                if (!put || put->status != 200) continue;
                acknowledged[i] = round;
                auto got = own.Get((path + "?lastStateUpdate=&lastConfigUpdate=&lastSharedUpdate=&maxProgress=0").c_str(),
                                   Headers(readers[i].token));
                if (!got || Json::parse(got->body)["playerData"]["progressState"] !=
                                Json({{"owner", i}, {"round", round}}))
                    ++wrongReads[i];
            }
        });
    }
    for (std::thread& client : clients) client.join();
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(acknowledged[i], kRounds - 1) << "client " << i;
        EXPECT_EQ(wrongReads[i], 0) << "client " << i;
        // Rounds run from 0 to 24, so the one row left per player must hold round 24.
        EXPECT_EQ(Sql("SELECT body FROM player_states WHERE player_id = " + Id(players[i])),
                  Json({{"owner", i}, {"round", kRounds - 1}}).dump())
            << "client " << i;
    }
}

// Limits the journal to 4000 bytes, small enough for a few requests to overflow it.
class GameServerSmallJournalTest : public ServerWorld {
protected:
    void Configure(GameServerOptions& options) override { options.journalBytes = kBytes; }
    static constexpr std::size_t kBytes = 4000;

    // Counts an entry by its method, path, query, body and the names and values of its headers,
    // without separators. It must agree with the server's own count, as one check below demands
    // exact equality.
    static std::size_t Bytes(const JournalEntry& entry) {
        std::size_t bytes = entry.method.size() + entry.path.size() + entry.query.size() + entry.body.size();
        for (const auto& [name, value] : entry.headers) bytes += name.size() + value.size();
        return bytes;
    }
};

TEST_F(GameServerSmallJournalTest, TheJournalKeepsTheNewestEntriesWithinItsBytes) {
    // Two bodies take 3000 bytes and leave room for their headers. A third makes 4500, over the
    // limit, so the oldest entry must go.
    for (int n = 1; n <= 3; ++n) Post("/nowhere?n=" + std::to_string(n), std::string(1500, 'a'));
    std::vector<JournalEntry> journal = server->Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].query, "n=2");
    EXPECT_EQ(journal[1].query, "n=3");
    EXPECT_LE(Bytes(journal[0]) + Bytes(journal[1]), kBytes);

    // A request larger than the whole journal keeps the first bytes of its body only.
    Post("/nowhere?n=4", std::string(8 << 20, 'b'));
    journal = server->Journal();
    // One 8 MiB request pushes out the earlier entries and is itself cut, so a single entry
    // remains.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].query, "n=4");
    EXPECT_TRUE(journal[0].bodyCut);
    // The cut body takes just what the method, path, query and headers leave of the 4000 bytes.
    EXPECT_EQ(Bytes(journal[0]), kBytes);
    EXPECT_EQ(journal[0].body, std::string(journal[0].body.size(), 'b'));
    server->ClearJournal();
    Post("/nowhere?n=5", "x");
    // After clearing, a small request is kept whole: the cut belongs to one entry and does not
    // stay on.
    ASSERT_EQ(server->Journal().size(), 1u);
    EXPECT_FALSE(server->Journal()[0].bodyCut);
}

// With 0 bytes the journal is off, not unlimited.
class GameServerNoJournalTest : public ServerWorld {
protected:
    void Configure(GameServerOptions& options) override { options.journalBytes = 0; }
};

TEST_F(GameServerNoJournalTest, WithoutAskingForOneThereIsNoJournal) {
    // The requests are still read and answered with 404. Only their recording is left out.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("/nowhere", std::string(1 << 20, 'a')).status, 404);
    EXPECT_TRUE(server->Journal().empty());
    EXPECT_TRUE(GameServerOptions{}.journalBytes == 0) << "the program keeps none";
}

// Each case must get a 4xx reply, and after them the server must still answer a normal request.
TEST_F(GameServerSwitchesTest, MalformedHttpIsAnsweredAndClosedAndTheServerGoesOn) {
    const std::pair<const char*, std::string> cases[] = {
        {"no request line", "\r\n\r\n"},
        {"another protocol", "GET / SPDY/3\r\n\r\n"},
        {"a bad length", "POST /players/login HTTP/1.1\r\nContent-Length: 1x\r\n\r\n"},
        {"a chunked body", "POST /players/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
        {"a body too large", "POST /players/login HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n"},
        {"headers too large", "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a') + "\r\n\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        std::string reply = RawExchange(bytes);
        // Any client error will do, but it must stand at the very start of the reply: rfind from
        // position 0 matches nowhere else.
        EXPECT_EQ(reply.rfind("HTTP/1.1 4", 0), 0u) << what << ": " << reply.substr(0, 80);
    }
    // Clients that leave halfway through their request.
    for (const char* half : {"GET /vers", "POST /players/login HTTP/1.1\r\nContent-Length: 10\r\n\r\n12"}) {
        RawConnection leaving(server->Port());
        leaving.Send(half);
    }
    EXPECT_EQ(Get("/version").status, 200);
}

TEST_F(GameServerSwitchesTest, ABodyAfterExpectContinueIsReadAndRequestsOnOneConnectionAreAnsweredInTurn) {
    RawConnection connection(server->Port());
    // The body is held back, as a client with this header may do. A server that waited for it
    // without first sending 100 Continue would leave both sides waiting.
    connection.Send("POST /players/login?playerId=0&platform=Android HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                    "Expect: 100-continue\r\nContent-Length: 1\r\n\r\n");
    EXPECT_EQ(connection.ReadUntil("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
    connection.Send(" ");
    std::string reply = connection.ReadAll();
    // The text starts with the interim reply again, as ReadAll returns what was read earlier too.
    // Exactly one 100 must come before the final 200.
    EXPECT_EQ(reply.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find("\"token\""), std::string::npos);

    // Both requests are sent in one piece, and only the second asks to close. The server must keep
    // the bytes it read beyond the first request and use them for the second.
    std::string two = "GET /version HTTP/1.1\r\nHost: x\r\n\r\nGET /version?b HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    reply = RawExchange(two);
    EXPECT_EQ(reply.find("HTTP/1.1 200 OK"), 0u);
    // Starting at 10 skips the first status line, so a match is the second reply.
    EXPECT_NE(reply.find("HTTP/1.1 200 OK", 10), std::string::npos);
    EXPECT_EQ(server->Journal().back().query, "b");
}

}  // namespace
}  // namespace zintar::gameserver::testing
