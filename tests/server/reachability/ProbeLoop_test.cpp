/*
 * Runs the real probe loop against a raw loopback server and steps game time to see when probes go
 * out and when the signal is raised. The check URL is static, so each test sets it before it
 * starts the loop or the one-shot check, and the fixture's destructor resets the static state.
 * Until steps the frames that move the loop on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <vector>

#include "../connection/ConnectionFixture.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "server/reachability/NetworkCheck.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;

// Content-Length matches the 4 bytes of the body, and Connection: close makes each probe open a
// connection of its own, so Connections() counts probes.
const std::string Pong = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\npong";

class ProbeLoopTest : public ::testing::Test {
protected:
    ProbeLoopTest() {
        check.networkConnectionChangedSignal = signal;
        signal->AddListener([this](bool connected) { changes.push_back(connected); });
    }
    ~ProbeLoopTest() override { NetworkCheck::ResetForTests(); }
    // Steps frames of 0.1 s of game time until the condition holds (real time capped).
    static bool Until(const std::function<bool()>& condition) {
        return StepUntil(condition, {.frames = 0, .dt = 0.1f, .realSeconds = 20});
    }

    HostRoutineFactory factory;
    NetworkCheck check;
    std::shared_ptr<NetworkConnectionChangedSignal> signal = std::make_shared<NetworkConnectionChangedSignal>();
    std::vector<bool> changes;
};

TEST_F(ProbeLoopTest, TheLoopFollowsTheServerAndSignalsOnlyChanges) {
    // Held in an optional so that the server can be destroyed in the middle of the test, which is
    // how the connection is lost.
    std::optional<RawHttpServer> server(std::in_place, Pong);
    NetworkCheck::SetNetworkCheckUrl(server->Url("/ping"));
    EXPECT_FALSE(check.HasInternetConnection());
    check.Init(factory);
    ASSERT_TRUE(Until([&] { return check.HasInternetConnection(); }));
    EXPECT_EQ(changes, std::vector<bool>{true});
    // Every probe asks with a number that no cache has seen.
    ASSERT_TRUE(Until([&] { return server->Connections() >= 2; }));
    const std::regex line("^GET /ping\\?p=([0-9]+) HTTP/1\\.1\\r\\n");
    for (const auto& request : server->Requests()) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(request, m, line)) << request;
        const long n = std::stol(m[1]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 99999999);
    }
    // The server goes: the next probe is refused, and later ones change nothing.
    server.reset();
    ASSERT_TRUE(Until([&] { return !check.HasInternetConnection(); }));
    // The condition never holds, so this runs all 120 frames: 12 s of game time, enough for two
    // more failed probes at one every 5 s.
    StepUntil([] { return false; }, {.frames = 120, .dt = 0.1f});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ProbeLoopTest, OneLoopProbesEveryFiveSecondsOfGameTime) {
    RawHttpServer server(Pong);
    NetworkCheck::SetNetworkCheckUrl(server.Url("/ping"));
    check.Init(factory);
    check.Init(factory);
    // Neither a second Init nor this query may start another loop, which would add probes to the
    // count below.
    check.HasInternetConnection();
    EXPECT_TRUE(check.IsRunningNetworkCheck());
    const double start = engine::Time::timeAsDouble();
    // Probes go out at about 0, 5 and 10 s, so 12 s hold 3 of them.
    ASSERT_TRUE(Until([&] { return engine::Time::timeAsDouble() - start >= 12; }));
    EXPECT_EQ(server.Connections(), 3);
}

// A probe ends when the network answers, at no fixed frame: it draws nothing from the game's
// seeded generator, so a seeded level plays the same whatever the network does.
TEST_F(ProbeLoopTest, ProbesLeaveTheGamesSeededRandomSequenceAlone) {
    RawHttpServer server(Pong);
    NetworkCheck::SetNetworkCheckUrl(server.Url("/ping"));
    engine::Random::InitState(3);
    const float expected = engine::Random::value();
    // Seeding again with 3 rewinds the generator, so the next draw must equal expected unless
    // something drew from it in between.
    engine::Random::InitState(3);
    check.Init(factory);
    ASSERT_TRUE(Until([&] { return server.Connections() >= 2; }));
    EXPECT_FLOAT_EQ(engine::Random::value(), expected);
}

TEST_F(ProbeLoopTest, HasInternetConnectionStartsTheLoopWhenNoneRuns) {
    RawHttpServer server(Pong);
    NetworkCheck::SetNetworkCheckUrl(server.Url("/ping"));
    check.routineFactory = std::make_shared<HostRoutineFactory>();
    EXPECT_FALSE(check.IsRunningNetworkCheck());
    // Called for its side effect, so the answer is ignored: with a routine factory set, it starts
    // the loop.
    check.HasInternetConnection();
    EXPECT_TRUE(check.IsRunningNetworkCheck());
    ASSERT_TRUE(Until([&] { return check.HasInternetConnection(); }));
}

TEST_F(ProbeLoopTest, TheOneShotCheckAnswersTrueForAnyErrorFreeReply) {
    check.routineRunner = std::make_shared<TestRoutineRunner>();
    RawHttpServer empty("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    // This server sends nothing back, which is an error for the client; the 204 above has no body
    // but is still a reply.
    RawHttpServer none("");
    std::vector<bool> answers;
    NetworkCheck::SetNetworkCheckUrl(empty.Url("/ping"));
    check.CheckInternetConnectionAsync([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    NetworkCheck::SetNetworkCheckUrl(none.Url("/ping"));
    check.CheckInternetConnectionAsync([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The one-shot check neither changes the state nor signals.
    EXPECT_FALSE(check.HasInternetConnection());
    EXPECT_TRUE(changes.empty());
    // The URL without the query.
    EXPECT_EQ(empty.Requests().at(0).rfind("GET /ping HTTP/1.1\r\n", 0), 0u);
}

}  // namespace
