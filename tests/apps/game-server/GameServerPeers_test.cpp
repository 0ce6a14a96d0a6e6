// The local game server against clients that misbehave, on real sockets:
// clients that send their request slowly or not at all, readers that never
// take their reply, a process out of descriptors, and requests whose framing
// is ambiguous. The limits are set short (or out of the way) per test; the
// tests wait for what the server does (a reply, a closed connection), each
// wait bounded by a generous cap, and assert no durations.
#include <sys/resource.h>

#include <dirent.h>

#include <filesystem>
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
    for (int i = 0; i < 3; ++i) clients.push_back(::socket(AF_INET, SOCK_STREAM, 0));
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
