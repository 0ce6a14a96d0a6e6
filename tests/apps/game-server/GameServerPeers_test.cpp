// The local game server against clients that misbehave, on real sockets and
// a real file: clients that send their request slowly or not at all, readers
// that never take their reply, a process out of descriptors, requests whose
// framing is ambiguous, uploads built to be slow to read or to write into
// other players' rows, score sums past 32 bits, large reports, and the tokens
// in the server's file. The limits are set short (or out of the way) per
// test; the tests wait for what the server does (a reply, a closed
// connection), each wait bounded by a generous cap, and assert no durations.
#include <openssl/evp.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "ServerWorld.h"
#include "game-server/server/HttpServer.h"

namespace zintar::gameserver::testing {
namespace {

using namespace std::chrono_literals;

// The first bytes of a request whose header block never ends.
const std::string kEndlessHead = "GET /version HTTP/1.1\r\nHost: x\r\nX-Slow: ";

class GameServerPeersTest : public ServerWorld {
protected:
    void Configure(GameServerOptions& options) override {
        options.workers = workers;
        options.requestTimeout = requestTimeout;
        options.idleTimeout = idleTimeout;
    }

    // Sends one byte of an endless header line to each connection, every `every`, until
    // stopped: to a server whose workers wait on one client at a time, each of them is a
    // client that is always about to send more.
    class Trickle {
    public:
        Trickle(std::vector<RawConnection*> connections, std::chrono::milliseconds every)
            : thread_([this, connections, every] {
                  while (!stop_) {
                      for (RawConnection* connection : connections) connection->Send("a");
                      std::this_thread::sleep_for(every);
                  }
              }) {}
        ~Trickle() {
            stop_ = true;
            thread_.join();
        }

    private:
        std::atomic<bool> stop_{false};
        std::thread thread_;
    };

    int workers = 2;
    std::chrono::milliseconds requestTimeout = 1h;
    std::chrono::milliseconds idleTimeout = 1h;
};

TEST_F(GameServerPeersTest, ClientsThatSendSlowlyHoldNoWorkerAndOthersAreServed) {
    // Four slow clients per worker, each always about to send its next byte; no deadline
    // cuts them off here.
    std::vector<std::unique_ptr<RawConnection>> slow;
    std::vector<RawConnection*> trickled;
    for (int i = 0; i < 4 * workers; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(slow.back()->Connected());
        slow.back()->Send(kEndlessHead);
        trickled.push_back(slow.back().get());
    }
    Trickle trickle(trickled, 100ms);
    Player player = Login();
    EXPECT_GT(player.id, 0);
    EXPECT_EQ(Get("/serverTime", player.token).status, 200);
    EXPECT_EQ(RawExchange(RawGet("/version")).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

TEST_F(GameServerPeersTest, ARequestNotWholeByItsDeadlineIsAnswered408AndClosedThoughBytesKeepComing) {
    requestTimeout = 300ms;
    workers = 1;
    RestartServer();
    RawConnection slow(server->Port());
    ASSERT_TRUE(slow.Connected());
    slow.Send(kEndlessHead);
    std::optional<std::string> seen;
    {
        Trickle trickle({&slow}, 20ms);
        seen = slow.ReadUntilClosed();
    }
    ASSERT_TRUE(seen) << "the slow client is still connected";
    // The refusal is sent before the close; a reset may overtake it on the client's side.
    EXPECT_TRUE(seen->empty() || seen->rfind("HTTP/1.1 408 Request Timeout\r\n", 0) == 0) << *seen;
    // A request that stalls without a byte more is cut off as well.
    RawConnection stalled(server->Port());
    stalled.Send("POST /players/login HTTP/1.1\r\nContent-Length: 10\r\n\r\n12");
    seen = stalled.ReadUntilClosed();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->rfind("HTTP/1.1 408 Request Timeout\r\n", 0), 0u) << *seen;
    EXPECT_EQ(Get("/version").status, 200);
}

TEST_F(GameServerPeersTest, IdleConnectionsAreClosedButASlowAnswerIsNot) {
    idleTimeout = 200ms;
    requestTimeout = 200ms;
    RestartServer();
    RawConnection silent(server->Port());
    ASSERT_TRUE(silent.Connected());
    EXPECT_EQ(silent.ReadUntilClosed(), "") << "a connection that never sends";

    RawConnection kept(server->Port());
    kept.Send("GET /version HTTP/1.1\r\nHost: x\r\n\r\n");
    std::optional<std::string> seen = kept.ReadUntilClosed();
    ASSERT_TRUE(seen) << "a keep-alive connection after its reply";
    EXPECT_EQ(seen->rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(seen->find("Connection: keep-alive"), std::string::npos);

    // The time the server takes to answer is not the client's idling.
    Fault slowAnswer;
    slowAnswer.delay = 1000ms;
    server->SetFault(Endpoint::Version, slowAnswer);
    EXPECT_EQ(RawExchange(RawGet("/version")).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

TEST_F(GameServerPeersTest, FramingThatCouldBeReadTwoWaysIsRefusedAtOnce) {
    // No deadline is near: a refusal here is the request's own, not a time-out.
    const std::pair<const char*, std::string> cases[] = {
        {"lines ended by a bare LF", "GET /version HTTP/1.1\nHost: x\n\n"},
        {"one header line ended by a bare LF", "GET /version HTTP/1.1\r\nHost: x\n\r\n"},
        {"two different lengths", "POST /players/login HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n12"},
        {"the same length twice", "POST /players/login HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 1\r\n\r\n1"},
    };
    for (const auto& [what, bytes] : cases) {
        RawConnection connection(server->Port());
        connection.Send(bytes);
        std::optional<std::string> reply = connection.ReadUntilClosed();
        ASSERT_TRUE(reply) << what << ": still open";
        EXPECT_EQ(reply->rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << what << ": " << *reply;
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM players"), "0");
}

// A state or shared-rows upload of the rows given, as one JSON text.
std::string UploadText(const std::string& playerData, const std::string& listStateData) {
    return R"({"playerData":{)" + playerData + R"(},"listStateData":{)" + listStateData + "}}";
}

TEST_F(GameServerPeersTest, LargeUploadsAreReadInOnePassAndStoredWhole) {
    // As many rows in one array, and as many states in one object: either took the old
    // parser a time that grew with the square of their number (the time itself is the
    // benchmark's to measure; this is the whole of them arriving).
    constexpr int kCount = 20000;
    client->set_read_timeout(300, 0);
    Player player = Login();
    std::string rows, states;
    for (int i = 0; i < kCount; ++i) {
        rows += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"s":1})";
        states += (i ? "," : "") + std::string(R"("s)") + std::to_string(i) + R"(":{"n":1})";
    }
    Reply reply = Post("/players/" + Id(player) + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0",
                       UploadText(states, R"("level_state":[)" + rows + "]"), player.token);
    ASSERT_EQ(reply.status, 200) << reply.body.substr(0, 200);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM shared_rows"), std::to_string(kCount));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM player_states"), std::to_string(kCount));
    Json download = Download(Login(Id(player))).Parsed();  // another device: the rows are news to it
    EXPECT_EQ(download.at("sharedData").at("level_state").size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(download.at("playerData").size(), static_cast<std::size_t>(kCount));
}

TEST_F(GameServerPeersTest, TheOnePassParserKeepsKeyOrderMergesRepeatedKeysAndRefusesDeepNesting) {
    Player player = Login();
    auto upload = [&](const std::string& text) {
        return Post("/players/" + Id(player) + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0", text, player.token);
    };
    ASSERT_EQ(upload(UploadText(R"("order":{"z":1,"a":{"y":2,"b":3}},"twice":{"x":1,"k":2,"x":3})", "")).status, 200);
    EXPECT_EQ(Sql("SELECT body FROM player_states WHERE name = 'order'"), R"({"z":1,"a":{"y":2,"b":3}})");
    // A key sent twice keeps its first place and its last value.
    EXPECT_EQ(Sql("SELECT body FROM player_states WHERE name = 'twice'"), R"({"x":3,"k":2})");

    // The state sits two levels down: 254 more make the deepest that is read.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(upload(UploadText(R"("deep":{"v":)" + nested(253) + "}", "")).status, 200);
    Reply tooDeep = upload(UploadText(R"("deeper":{"v":)" + nested(254) + "}", ""));
    EXPECT_EQ(tooDeep.status, 400);
    EXPECT_NE(tooDeep.body.find("nested too deeply"), std::string::npos) << tooDeep.body;
    EXPECT_EQ(upload(R"({"playerData":{"a":{}})").status, 400);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM player_states WHERE name IN ('deeper', 'a')"), "0");
}

TEST_F(GameServerPeersTest, AFriendRequestReachesOnlyItsOtherPartyAndNeverOverAnotherRequestOfThatId) {
    Player ann = Login();
    Player bob = Login();
    Player eve = Login();
    auto send = [&](const Player& from, const Json& row) {
        return Upload(from, {{"playerData", Json::object()}, {"listStateData", {{"request_state", {row}}}}}).status;
    };
    // The player's copy of a request, as the server holds it.
    auto held = [&](const Player& player, const Json& row) -> std::optional<Json> {
        std::optional<std::string> body = Sql("SELECT body FROM shared_rows WHERE table_name = 'request_state' AND player_id = " +
                                              Id(player) + " AND row_id = '" + row.at("id").get<std::string>() + "'");
        return body ? std::optional<Json>(Json::parse(*body)) : std::nullopt;
    };
    Json annToBob = {{"id", "20260110_120000_gift_500"}, {"sender", Id(ann)}, {"receiver", Id(bob)}, {"type", 1}, {"status", 0}};
    ASSERT_EQ(send(ann, annToBob), 200);
    ASSERT_EQ(Download(bob).Parsed().at("sharedData").at("request_state"), Json::array({annToBob}));

    // Another request made with the same id (ids are made on each device) stays the
    // uploader's own: it does not replace the one Bob holds.
    Json eveToBob = annToBob;
    eveToBob["sender"] = Id(eve);
    eveToBob["type"] = 2;
    ASSERT_EQ(send(eve, eveToBob), 200);
    EXPECT_EQ(held(bob, annToBob), annToBob);
    EXPECT_EQ(held(eve, eveToBob), eveToBob);

    // A row naming two other players reaches neither of them.
    Json forged = {{"id", "20260110_120001_askFor_100"}, {"sender", Id(ann)}, {"receiver", Id(bob)}, {"type", 2}, {"status", 0}};
    ASSERT_EQ(send(eve, forged), 200);
    EXPECT_EQ(held(bob, forged), std::nullopt);
    EXPECT_EQ(held(ann, forged), std::nullopt);
    EXPECT_EQ(held(eve, forged), forged);

    // The same request's progress still goes back to its sender.
    annToBob["status"] = 2;
    ASSERT_EQ(send(bob, annToBob), 200);
    EXPECT_EQ(held(ann, annToBob), annToBob);
    EXPECT_EQ(Download(ann).Parsed().at("sharedData").at("request_state"), Json::array({annToBob}));
}

TEST_F(GameServerPeersTest, TeamScoreSumsStopAtTheBoundsOfThirtyTwoBits) {
    Player ann = Login();
    Player bob = Login();
    ASSERT_EQ(Post("/teams", R"({"id":"owls","teamInfo":{"name":"Owls","countryId":"DE"}})", ann.token).status, 200);
    for (const Player* player : {&ann, &bob})
        ASSERT_EQ(Post("/teams/owls/players?playerName=P&playerImage=", " ", player->token).status, 200);
    auto add = [&](const Player& player, int64_t score) {
        now += 10;  // not a repeat of the one before
        return Post("/teams/owls/score?score=" + std::to_string(score), " ", player.token);
    };
    EXPECT_EQ(add(ann, INT32_MAX).Parsed(), Json({{"score", INT32_MAX}}));
    EXPECT_EQ(add(ann, INT32_MAX).Parsed(), Json({{"score", INT32_MAX}}));
    EXPECT_EQ(add(bob, 5).Parsed(), Json({{"score", INT32_MAX}}));
    Json members = Get("/teams/owls/leaderboard", ann.token).Parsed();
    EXPECT_EQ(members[0].at("score"), INT32_MAX);
    EXPECT_EQ(members[1].at("score"), 5);
    // Taking away still counts from the bound, and the other way stops as well.
    EXPECT_EQ(add(ann, -10).Parsed(), Json({{"score", INT32_MAX - 10}}));
    for (int i = 0; i < 3; ++i) add(bob, INT32_MIN);
    EXPECT_EQ(Get("/teams/owls", ann.token).Parsed().at("score"), INT32_MIN);
    EXPECT_EQ(Get("/teams/owls/leaderboard", ann.token).Parsed()[1].at("score"), INT32_MIN);
}

TEST_F(GameServerPeersTest, ReportsAreBoundedInSizeAndTheNewestThousandAreKept) {
    Player player = Login();
    EXPECT_EQ(Post("/analytics/levelReport", std::string(16 * 1024, 'a'), player.token).status, 200);
    Reply tooLarge = Post("/analytics/levelReport", std::string(16 * 1024 + 1, 'a'), player.token);
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(tooLarge.zrStatus, "413");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM reports"), "1");
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(Post("/analytics/levelReport", R"({"n":)" + std::to_string(i) + "}", player.token).status, 200);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM reports"), "1000");
    EXPECT_EQ(Sql("SELECT body FROM reports ORDER BY seq LIMIT 1"), R"({"n":1})") << "the oldest went first";
    EXPECT_EQ(Sql("SELECT body FROM reports ORDER BY seq DESC LIMIT 1"), R"({"n":1000})");
}

std::string Sha256(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

class GameServerFileTest : public ServerWorld {
protected:
    // The server's file and its journal files, as bytes.
    std::string FileBytes() const {
        std::string bytes;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::ifstream in(DatabasePath() + suffix, std::ios::binary);
            bytes += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }
    mode_t Mode(const std::string& suffix = "") const {
        struct stat info {};
        if (::stat((DatabasePath() + suffix).c_str(), &info) != 0) return 0;
        return info.st_mode & 0777;
    }
    void Write(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(GameServerFileTest, TheFileKeepsTokenHashesOnlyAndIsTheOwnersOnly) {
    Player player = Login();
    EXPECT_EQ(Get("/serverTime", player.token).status, 200);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM token_hashes WHERE hash = '" + Sha256(player.token) + "'"), "1");
    EXPECT_EQ(FileBytes().find(player.token), std::string::npos);
    EXPECT_EQ(Mode(), 0600u);
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Mode(suffix) != 0) {
            EXPECT_EQ(Mode(suffix), 0600u) << suffix;
        }
    }
    // A hash is no token.
    EXPECT_EQ(Get("/serverTime", Sha256(player.token)).status, 401);
}

TEST_F(GameServerFileTest, AFileWithClearTokensFromBeforeIsHashedInPlaceAndItsPlayersStayLoggedIn) {
    Player player = Login();
    Player second = Login(Id(player));
    server.reset();
    // The file as it was before: the tokens in the clear, open to everyone who reads the folder.
    Write("DROP TABLE token_hashes;"
          "CREATE TABLE tokens (token TEXT PRIMARY KEY NOT NULL, player_id INTEGER NOT NULL, issued TEXT NOT NULL);"
          "INSERT INTO tokens VALUES ('" + player.token + "', " + Id(player) + ", '2026-01-01T00:00:00Z');"
          "INSERT INTO tokens VALUES ('" + second.token + "', " + Id(player) + ", '2026-01-01T00:00:00Z');");
    ASSERT_EQ(::chmod(DatabasePath().c_str(), 0644), 0);
    ASSERT_NE(FileBytes().find(player.token), std::string::npos);

    StartServer();
    EXPECT_EQ(Download(player).status, 200);
    EXPECT_EQ(Get("/serverTime", second.token).status, 200);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tokens'"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM token_hashes"), "2");
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.find(player.token), std::string::npos);
    EXPECT_EQ(bytes.find(second.token), std::string::npos);
    EXPECT_EQ(Mode(), 0600u);
}

// The transport alone, with a handler that answers "/big" with more than any socket
// buffer holds.
class HttpServerPeersTest : public ::testing::Test {
protected:
    void Start(HttpServerOptions options) {
        server = std::make_unique<HttpServer>(
            [](const HttpRequest& request) {
                HttpReply reply;
                reply.body = request.path == "/big" ? std::string(64 << 20, 'x') : "small";
                return reply;
            },
            options);
        port = server->Listen("127.0.0.1", 0);
    }

    static bool Served(int port) {
        RawConnection connection(port);
        connection.Send("GET /small HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        std::optional<std::string> reply = connection.ReadUntilClosed();
        return reply && reply->rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && reply->ends_with("\r\n\r\nsmall");
    }

    std::unique_ptr<HttpServer> server;
    int port = 0;
};

TEST_F(HttpServerPeersTest, AReaderThatDoesNotTakeItsReplyInTimeIsCutOffAndHoldsNoWorker) {
    Start({.workers = 1, .requestTimeout = 300ms, .idleTimeout = 1h});
    RawConnection reader(port);
    ASSERT_TRUE(reader.Connected());
    reader.Send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(Served(port));
    // The reader takes 64 KiB now and then, however slowly the machine runs: far too
    // little to take the whole reply within the deadline. It gets what the socket
    // buffers held when the server gave up, then the end.
    std::string got;
    bool closed = false;
    for (int round = 0; round < 6000 && !closed; ++round) {
        char buffer[64 * 1024];
        ssize_t n = ::recv(reader.Fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(got.size(), std::size_t{64} << 20);
    EXPECT_EQ(got.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

// The lowest descriptor numbers free now, each filled with a copy of stdin, so that the
// process can open no descriptor more under `limit`; the copies close and the limit
// comes back with the object.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(highest) + 1;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) fillers_.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (int fd : fillers_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> fillers_;
};

TEST_F(HttpServerPeersTest, OutOfDescriptorsTheListenerRestsInsteadOfSpinningAndServesWhenTheyAreBack) {
    const auto retry = 50ms;
    Start({.workers = 2, .requestTimeout = 10s, .idleTimeout = 1h, .acceptRetry = retry});
    // Sockets made now, connected when the process has no descriptor left to accept them.
    std::vector<int> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(::socket(AF_INET, SOCK_STREAM, 0));
        timeval cap{60, 0};  // a bound for a server that never answers
        ::setsockopt(clients.back(), SOL_SOCKET, SO_RCVTIMEO, &cap, sizeof cap);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    {
        NoFreeDescriptors full;
        for (int fd : clients) ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const auto cap = std::chrono::steady_clock::now() + 60s;
        while (server->AcceptFailures() < 2 && std::chrono::steady_clock::now() < cap) std::this_thread::sleep_for(10ms);
        ASSERT_GE(server->AcceptFailures(), 2u);
        // A listener that tried again at once would fail thousands of times here; one that
        // rests fails at most once per rest (fewer when the machine is slow).
        const std::size_t before = server->AcceptFailures();
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(300ms);
        const auto rests = (std::chrono::steady_clock::now() - from) / retry;
        EXPECT_LE(server->AcceptFailures() - before, static_cast<std::size_t>(rests) + 2);
    }
    for (int fd : clients) {
        const std::string request = "GET /small HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        std::string reply;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
        ::close(fd);
    }
    EXPECT_TRUE(Served(port));
}

}  // namespace
}  // namespace zintar::gameserver::testing
