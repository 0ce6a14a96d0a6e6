/*
 * Runs whole exchanges between a request handler and servers on this machine, then compares what
 * the callback got, what the server received and what was logged. A RawHttpServer sends fixed
 * bytes and counts connections, while a LoopbackHttpServer answers by path and can delay or hold a
 * reply. Tests that act while a request is under way call Start and Wait separately, or start the
 * routine on the runner themselves to keep a handle they can stop. A retried request makes three
 * sends, the first and two retries, and that number recurs in the expected connections and log
 * counts.
 */
#include "server/connection/ConnectionHandler.h"

#include <gtest/gtest.h>

#include "ConnectionFixture.h"
#include "data/db/GameDB.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "server/preferences/ZRPreferences.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using Reply = LoopbackHttpServer::Reply;

// The value of a header in a raw request text (blanks around it dropped); "<none>" when absent.
std::string HeaderIn(const std::string& request, const std::string& name) {
    // The line break before the name and the colon after it keep a name from matching inside a
    // longer one, and keep the request line out of the search. The match is case-sensitive.
    const auto at = request.find("\r\n" + name + ":");
    if (at == std::string::npos) return "<none>";
    // Steps over the line break (2), the name and the colon (1): for "token" the value starts 8
    // characters after at.
    const auto start = at + 3 + name.size();
    std::string value = request.substr(start, request.find("\r\n", start) - start);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

// How a reply is classified and how often it is sent: a retried result goes out three times.
TEST_F(ConnectionTest, RepliesAreClassifiedAndOnlyTransientOnesAreRetried) {
    // The result is a plain int so that numbers passed through from a header, such as 17, can
    // stand in the table directly. The sends are counted as connections to the server.
    struct Case {
        const char* what;
        std::string reply;
        int result;
        int sends;
    };
    const std::string error = "{\"error\":{\"code\":17,\"message\":\"m\"}}";
    // Where a numeric ZRSTATUS header is present it outranks the status line: a 500 with zrstatus
    // 100 ends as 200, and a 200 with ZRSTATUS 503 ends as 503. The lower-case row shows that the
    // case of the header name does not matter. Only results 500 and 2 are sent three times; 503 is
    // not retried.
    const Case cases[] = {
        {"200 OK", RawReply("HTTP/1.1 200 OK", {"X-A: 1"}, "ok"), 200, 1},
        {"status 404", RawReply("HTTP/1.1 404 Not Found", {"X-A: 1"}, ""), 404, 1},
        {"status 401", RawReply("HTTP/1.1 401 Unauthorized", {"X-A: 1"}, ""), 401, 1},
        {"status 400", RawReply("HTTP/1.1 400 Bad Request", {"X-A: 1"}, ""), 400, 1},
        {"status 500", RawReply("HTTP/1.1 500 Internal Server Error", {"X-A: 1"}, ""), 500, 3},
        {"unlisted 201", RawReply("HTTP/1.1 201 Created", {"X-A: 1"}, ""), 500, 3},
        {"other protocol version", RawReply("HTTP/1.0 200 OK", {"X-A: 1"}, "ok"), 500, 3},
        {"ZRSTATUS 100", RawReply("HTTP/1.1 500 Internal Server Error", {"zrstatus: 100"}, ""), 200, 1},
        {"ZRSTATUS 503", RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 503"}, ""), 503, 1},
        {"ZRSTATUS 500", RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 500"}, ""), 500, 3},
        {"ZRSTATUS 17", RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 17"}, ""), 17, 1},
        {"ZRSTATUS not a number", RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 2x"}, ""), 500, 3},
        {"error object under ZRSTATUS 200", RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 200"}, error), 1, 1},
        {"no headers", "HTTP/1.1 200 OK\r\n\r\nbody", 2, 3},
        {"reply cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", 500, 3},
        {"nothing at all, probe answers", "", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each row, so its connection count starts at zero.
        RawHttpServer server(c.reply);
        Configure(server.Url("/"));
        auto handler = Handler();
        // The answers pile up over the rows, so each row checks the growth. It has to be exactly
        // one even after three sends: the failed tries in between do not reach the callback.
        const std::size_t before = answers.size();
        Send(*handler, RequestType::GetVersion);
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(static_cast<int>(answers.back().result), c.result);
        EXPECT_EQ(server.Connections(), c.sends);
        EXPECT_EQ(handler->LastResult(), answers.back().result);
    }
}

TEST_F(ConnectionTest, NoReplyWithAFailingProbeIsNoInternetWithTheClientsErrorText) {
    RawHttpServer server("");
    Configure(server.Url("/"));
    // Replaces the answering probe from SetUp. With that one, the same silent server gives result
    // 2 in the table above; the probe alone turns it into NoInternet.
    ProbeFails();
    auto handler = Handler();
    engine::LogCapture log;
    Send(*handler, RequestType::GetServerTime);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, RequestResult::NoInternet);
    EXPECT_FALSE(answers[0].text.empty());
    // Three log lines, one for each send: the result is worked out again on every try, not only
    // after the last.
    EXPECT_EQ(log.Count("Request result - no internet"), 3u);
}

TEST_F(ConnectionTest, RetriesWaitHalfASecondOfGameTimeAndLogEachRetry) {
    RawHttpServer server(RawReply("HTTP/1.1 500 Internal Server Error", {}, "down"));
    Configure(server.Url("/"));
    auto handler = Handler();
    engine::LogCapture log;
    Start(*handler, RequestType::GetCountry);
    // The connection alone is not enough, since it is counted before the handler has dealt with
    // the reply. LastResult shows that the first try is over and the wait for the retry comes
    // next.
    ASSERT_TRUE(StepUntil([&] { return server.Connections() == 1 && handler->LastResult() == RequestResult::InternalServerError; },
                          {.frames = 0, .dt = 0.01f, .realSeconds = 10}));
    // The game is paused: no second send however long it stays so.
    engine::Time::SetTimeScale(0);
    // The condition never holds, so all 100 frames run: 5 s of unscaled time, ten times the retry
    // wait, with game time standing still.
    StepUntil([] { return false; }, {.frames = 100, .dt = 0.05f});
    EXPECT_EQ(server.Connections(), 1);
    // Needed for the rest of the test too, because the second retry waits in game time as well.
    engine::Time::SetTimeScale(1);
    const double resumed = engine::Time::timeAsDouble();
    ASSERT_TRUE(StepUntil([&] { return server.Connections() == 2; }, {.frames = 0, .dt = 0.01f, .realSeconds = 10}));
    // The 0.02 leaves room for two frames of 0.01 s, as a little of the wait may have passed
    // before the pause.
    EXPECT_GE(engine::Time::timeAsDouble() - resumed, 0.5 - 0.02);
    Wait();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, RequestResult::InternalServerError);
    EXPECT_EQ(answers[0].text, "down");
    // Retries are numbered from 1, so three sends log #1 and #2. The third failure logs the cancel
    // message instead of a #3.
    EXPECT_TRUE(log.Contains("Request [GetCountry] failed with result [InternalServerError] retrying #1"));
    EXPECT_TRUE(log.Contains("Request [GetCountry] failed with result [InternalServerError] retrying #2"));
    EXPECT_FALSE(log.Contains("retrying #3"));
    EXPECT_EQ(log.Count("Failed to perform request 3 times. Canceling request."), 1u);
}

TEST_F(ConnectionTest, ASendThatTimesOutCountsAsNoReplyAndIsRetried) {
    LoopbackHttpServer server;
    Reply slow{200, "late", {{"ZRSTATUS", "200"}}};
    // Far longer than the 0.2 s time-out set below, so no send gets its reply in time.
    slow.delay = std::chrono::milliseconds(5000);
    server.On("GET", "/version", slow);
    Configure(server.Url("/"), {{"requestTimeout", 0.2}});
    auto handler = Handler();
    EXPECT_DOUBLE_EQ(handler->TimeoutSeconds(), 0.2);
    Send(*handler, RequestType::GetVersion);
    ASSERT_EQ(answers.size(), 1u);
    // The probe from SetUp answers, so the missing reply is put down to the server and not to the
    // internet connection.
    EXPECT_EQ(answers[0].result, RequestResult::CantReachServer);
    // The server did receive each of the three sends; only its replies came too late.
    EXPECT_EQ(server.Requests().size(), 3u);
    // Without the key (or with nonsense) the default holds.
    Configure(server.Url("/"), {{"requestTimeout", -1}});
    // Takes a new handler, because the first one was set up with 0.2 s.
    EXPECT_DOUBLE_EQ(Handler()->TimeoutSeconds(), ConnectionHandler::DefaultTimeoutSeconds);
}

// A server that takes the request and never answers: the wait is logged when it starts and
// warned about every WaitLogIntervalSeconds of (stepped) real time, naming the server.
TEST_F(ConnectionTest, AWaitIsLoggedOnceThenWarnedAboutEveryFewSecondsNamingTheServer) {
    LoopbackHttpServer server;
    Reply silent{200, "{}"};
    // Neither this delay nor the time-out of 1000 s can end the request within the 22 s stepped
    // below.
    silent.delay = std::chrono::hours(1);
    server.On("GET", "/serverTime", silent);
    server.On("GET", "/version", silent);
    Configure(server.Url("/"), {{"requestTimeout", 1000}});
    auto handler = Handler();
    engine::LogCapture log;
    // Started on the runner and not through Start, because the handle is needed to stop it and no
    // answer is to be counted.
    auto request = runner_.StartRoutine(handler->SendRequest(RequestType::GetServerTime, {}, "", nullptr, ""));
    // Frames of length 0 let the request reach the server without using up any stepped time, so
    // the wait is still at its beginning when the next loop starts.
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }, {.frames = 0, .dt = 0, .realSeconds = 10}));
    const std::string what = "the reply to GetServerTime from " + server.Url("/serverTime");
    // 22 frames of 1 s pass the marks at 5, 10, 15 and 20 s and stop short of 25, hence exactly
    // four warnings.
    StepUntil([] { return false; }, {.frames = 22, .dt = 1});
    EXPECT_EQ(log.Count("waiting for " + what + " (time-out 1000 s)"), 1u);
    EXPECT_EQ(log.Count("still waiting for " + what), 4u);
    for (const char* after : {"after 5 s", "after 10 s", "after 15 s", "after 20 s"})
        EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "still waiting for " + what + " " + after)) << after;
    // Frees the handler's turn. Requests of one handler run one after the other, so the version
    // request below would otherwise stay queued.
    runner_.StopRoutine(request);

    // The version request, which the start-up waits on, is kept short whatever the configuration says.
    auto version = runner_.StartRoutine(handler->SendRequest(RequestType::GetVersion, {}, "", nullptr, ""));
    // Checked without stepping a frame: the line is logged while the routine is being started. The
    // 10 s apply although the configuration says 1000.
    EXPECT_TRUE(log.Contains("waiting for the reply to GetVersionRequest from " + server.Url("/version") +
                             " (time-out 10 s)"));
    runner_.StopRoutine(version);
}

TEST_F(ConnectionTest, TheConnectivityProbeWaitsFiveSecondsAtTheMost) {
    RawHttpServer server("");
    Configure(server.Url("/"));
    auto handler = Handler();
    engine::LogCapture log;
    Send(*handler, RequestType::GetCountry);
    // No requestTimeout is configured, so the request waits up to 30 s. The server stays silent,
    // so each of the three sends is followed by a probe with its own, shorter limit.
    EXPECT_EQ(log.Count("waiting for the reply to GetCountryRequest from " + server.Url("/country") + " (time-out 30 s)"),
              3u);
    EXPECT_EQ(log.Count("waiting for the connectivity probe " + NetworkCheck::NetworkCheckUrl() + " (time-out 5 s)"), 3u);
}

TEST_F(ConnectionTest, OneHandlerRunsItsRequestsOneAfterTheOther) {
    LoopbackHttpServer server;
    Reply held{200, "{\"serverTime\":\"2015-01-01T12:00:00Z\"}", {{"ZRSTATUS", "200"}}};
    // The reply stays back until Release, which fixes the moment the first request ends without
    // relying on timing.
    held.held = true;
    server.On("GET", "/serverTime", held);
    server.On("GET", "/country", Reply{200, "{\"country\":\"DE\"}", {{"ZRSTATUS", "200"}}});
    Configure(server.Url("/"));
    auto handler = Handler();
    Start(*handler, RequestType::GetServerTime);
    Start(*handler, RequestType::GetCountry);
    // Counts the request that is running as well as the one waiting for its turn.
    EXPECT_EQ(handler->PendingRequests(), 2u);
    // Once the server holds the reply, the first request is known to have arrived, so the check
    // below can tell an unsent second request from a slow first one.
    ASSERT_TRUE(StepUntil([&] { return server.Held() == 1; }, {.frames = 0, .dt = 0.01f, .realSeconds = 10}));
    // While the first is in flight the second has not gone out.
    StepUntil([] { return false; }, {.frames = 5, .dt = 0.01f});
    EXPECT_EQ(server.Requests().size(), 1u);
    server.Release();
    Wait();
    ASSERT_EQ(answers.size(), 2u);
    // The answers come in the order the requests were started, the same order in which the server
    // saw them.
    EXPECT_NE(answers[0].text.find("serverTime"), std::string::npos);
    EXPECT_NE(answers[1].text.find("country"), std::string::npos);
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/serverTime");
    EXPECT_EQ(seen[1].path, "/country");
    EXPECT_EQ(handler->PendingRequests(), 0u);
}

TEST_F(ConnectionTest, AStoppedRequestGivesUpItsTurnAndCallsNothing) {
    LoopbackHttpServer server;
    Reply slow{200, "{}", {{"ZRSTATUS", "200"}}};
    // Long enough for the first request to be still unanswered when it is stopped.
    slow.delay = std::chrono::milliseconds(200);
    server.On("GET", "/serverTime", slow);
    server.On("GET", "/country", Reply{200, "{}", {{"ZRSTATUS", "200"}}});
    Configure(server.Url("/"));
    auto handler = Handler();
    bool stoppedCalled = false;
    // Has a callback of its own, so it adds nothing to answers or to the number Wait expects.
    auto first = runner_.StartRoutine(handler->SendRequest(
        RequestType::GetServerTime, [&](RequestResult, const std::string&) { stoppedCalled = true; }, "", nullptr, ""));
    Start(*handler, RequestType::GetCountry);
    runner_.StopRoutine(first);
    // Expects one answer, the country request's. If the stopped request kept its turn, that one
    // would never go out and this would run into its time limit.
    Wait();
    EXPECT_FALSE(stoppedCalled);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, RequestResult::Ok);
    EXPECT_EQ(handler->PendingRequests(), 0u);
}

// The header and URL journal of a real exchange, read as the server got it.
TEST_F(ConnectionTest, EveryRequestCarriesTheHeadersAndTheEncodedUrl) {
    RawHttpServer server(RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 200"}, "{}"));
    Configure(server.Url("/"), {{"clientVersion", "2.5"}, {"clientConfigVersion", "7"}});
    ZRPreferences::SetValue("playerId", "42");
    auto handler = Handler();
    Send(*handler, RequestType::GetCountry);
    // The "ë" takes two bytes in UTF-8, so this body has 26 characters but 27 bytes, and
    // Content-Length has to say 27.
    Send(*handler, RequestType::SyncData, "{\"playerData\":{\"n\":\"Zoë\"}}");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string& get = requests[0];
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the request begins with this text.
    EXPECT_EQ(get.rfind("GET /country HTTP/1.1\r\n", 0), 0u) << get;
    // Without a database the token goes out empty.
    EXPECT_EQ(HeaderIn(get, "token"), "") << get;
    EXPECT_EQ(HeaderIn(get, "clientVersion"), "2.5");
    EXPECT_EQ(HeaderIn(get, "clientConfigVersion"), "7");
    EXPECT_EQ(HeaderIn(get, "Content-Length"), "0");
    EXPECT_EQ(HeaderIn(get, "Content-Type"), "application/json");
    const std::string& post = requests[1];
    // The stored player id becomes part of the path. Without a database the stamps have no values,
    // but their keys are still sent.
    EXPECT_EQ(post.rfind("POST /players/42?lastStateUpdate=&lastSharedUpdate=&maxProgress= HTTP/1.1\r\n", 0), 0u)
        << post;
    // The byte count of the UTF-8 body, not its characters.
    EXPECT_EQ(HeaderIn(post, "Content-Length"), "27") << post;
    EXPECT_NE(post.find("{\"playerData\":{\"n\":\"Zoë\"}}"), std::string::npos);
}

TEST_F(ConnectionTest, TheTokenAndTheStampsComeFromTheGameDatabaseAndSecretsStayOutOfTheLog) {
    // Declared before the handler that points to it, so it is destroyed after it.
    GameDB db;
    ASSERT_TRUE(db.InitDB());
    ASSERT_TRUE(db.SaveSyncInfo("token", "TOKEN-123"));
    ASSERT_TRUE(db.SaveSyncInfo("lastStateUpdate", "2015-01-01T12:00:00Z"));
    // The "+" of the offset has to go out as %2B, since a bare "+" in a query is commonly read as
    // a blank. The colons stay as they are.
    ASSERT_TRUE(db.SaveSyncInfo("lastSharedStateUpdate", "2016-01-01T12:00:00+01:00"));
    ASSERT_TRUE(db.SaveSyncInfo("lastConfigUpdate", "2014-01-01T00:00:00Z"));
    ASSERT_TRUE(db.SaveSyncInfo("maxProgress", "9"));
    RawHttpServer server(RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 200"}, "{\"playerId\":1,\"token\":\"NEW-SECRET\"}"));
    Configure(server.Url("/"));
    auto handler = Handler(&db);
    CoreLogger::Enabled = false;
    engine::LogCapture log;
    Send(*handler, RequestType::GetData);
    SocialConnectData link;
    link.network = SocialNetwork::Facebook;
    // The blanks here and in the name test two encodings: the id goes out as fb%201, the player
    // name as Ann+Lee.
    link.userId = "fb 1";
    link.userToken = "SOCIAL-SECRET";
    link.userName = "Ann Lee";
    Send(*handler, RequestType::ConnectToSocialNetwork, "", &link);
    Send(*handler, RequestType::SyncData, "{\"playerData\":{\"UPLOADED-BODY\":1}}");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("GET /players/0?lastStateUpdate=2015-01-01T12:00:00Z&lastConfigUpdate=2014-01-01T00:00:00Z"
                                "&lastSharedUpdate=2016-01-01T12:00:00%2B01:00&maxProgress=9 HTTP/1.1\r\n",
                                0),
              0u)
        << requests[0];
    EXPECT_EQ(HeaderIn(requests[0], "token"), "TOKEN-123");
    EXPECT_NE(requests[1].find("socialToken=SOCIAL-SECRET&playerName=Ann+Lee"), std::string::npos);
    EXPECT_NE(requests[1].find("&id=fb%201&"), std::string::npos);
    // Joins the entries of all channels, so a secret is found wherever it was logged.
    std::string all;
    for (const auto& e : log.Entries()) all += e.text + "\n";
    EXPECT_NE(all.find("SERVER REQUEST: GetDataRequest (GET) info: \nUrl="), std::string::npos) << all;
    EXPECT_NE(all.find("\"clientVersion\"=\"1.0\""), std::string::npos);
    // The line break right after the path shows that the logged URL ends before the query, which
    // carries the social token.
    EXPECT_NE(all.find("players/0/socialstate\nHeaders:"), std::string::npos) << all;
    // One value for each way a secret travels: request header, query, reply body and uploaded
    // body.
    for (const char* secret : {"TOKEN-123", "SOCIAL-SECRET", "NEW-SECRET", "UPLOADED-BODY"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(all.find(secret), std::string::npos) << all;
    }
    // The callback gets the reply with its token intact, so whoever logs that text has to mask it
    // first.
    EXPECT_EQ(ConnectionHandler::RedactTokens(answers[0].text), "{\"playerId\":1,\"token\":\"***\"}");
}

// Large replies that open like a token record and then are not JSON, as a
// download, an upload or an error reply, with status 200 or 500: each reaches
// its callback whole and is logged masked, as the services log their replies.
TEST_F(ConnectionTest, AHugeBrokenTokenReplyIsHandedOverAndLoggedMasked) {
    // Each quote added is escaped, so the token's string never ends, through 64 KiB of text.
    std::string escapes = "{\"token\":\"";
    while (escapes.size() < 64 * 1024) escapes += "\\\"";
    // A token value without a closing quote: the masking has to hide it although its end is never
    // found.
    std::string unclosed = "{\"token\":\"SECRET" + std::string(20 * 1024, 'a');
    // Here the token is closed properly, and the text breaks off later in 16384 opening brackets
    // that are never closed.
    std::string errorShaped = "{\"token\":\"SECRET\", \"error\":{" + std::string(16 * 1024, '[');
    struct Case {
        const char* what;
        RequestType type;
        const char* status;
        // Points to the strings above instead of copying them into the table.
        const std::string* body;
    };
    const Case cases[] = {
        {"download 200", RequestType::GetData, "HTTP/1.1 200 OK", &escapes},
        {"download 500", RequestType::GetData, "HTTP/1.1 500 Internal Server Error", &unclosed},
        {"upload 200", RequestType::SyncData, "HTTP/1.1 200 OK", &unclosed},
        {"error reply 500", RequestType::SyncData, "HTTP/1.1 500 Internal Server Error", &errorShaped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawHttpServer server(RawReply(c.status, {"X-A: 1"}, *c.body));
        Configure(server.Url("/"));
        auto handler = Handler();
        const std::size_t before = answers.size();
        Send(*handler, c.type, "{}");
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(answers.back().text, *c.body);
        const std::string logged = ConnectionHandler::RedactTokens(answers.back().text);
        // The masked value has its closing quote even where the reply had none.
        EXPECT_EQ(logged.rfind("{\"token\":\"***\"", 0), 0u);
        EXPECT_EQ(logged.find("SECRET"), std::string::npos);
    }
}

// "2130706433" is 127.0.0.1 written as one number: it reaches this machine but is no
// loopback name, so the plain http base URL is taken over https and the token never
// reaches the plain server in the clear.
TEST_F(ConnectionTest, PlainHttpToAHostThatIsNotLoopbackGoesOverHttpsWithoutTheTokenInTheClear) {
    GameDB db;
    ASSERT_TRUE(db.InitDB());
    ASSERT_TRUE(db.SaveSyncInfo("token", "TOKEN-123"));
    RawHttpServer server(RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 200"}, "{}"));
    // The server speaks plain HTTP and cannot complete a TLS handshake, so the short time-out
    // keeps the three failing tries brief.
    Configure("http://2130706433:" + std::to_string(server.Port()) + "/", {{"requestTimeout", 0.5}});
    // Starts before the handler is created, because the warning checked below is logged during its
    // set-up.
    engine::LogCapture log;
    auto handler = Handler(&db);
    EXPECT_EQ(handler->Url(), "https://2130706433:" + std::to_string(server.Port()) + "/");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "plain http goes only to this machine"));
    Send(*handler, RequestType::GetData);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].result, RequestResult::Ok);
    EXPECT_EQ(handler->RequestUrl().rfind("https://", 0), 0u) << handler->RequestUrl();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(server.Requests().empty()) << "the server was reached";
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.find("TOKEN-123"), std::string::npos);
        // What arrives is the beginning of a TLS handshake, not an HTTP request line.
        EXPECT_NE(request.rfind("GET ", 0), 0u) << "a plain request went out";
    }
}

TEST_F(ConnectionTest, RequestsThatCannotBeSentEndAtOnceWithBadRequest) {
    RawHttpServer server(RawReply("HTTP/1.1 200 OK", {"ZRSTATUS: 200"}, "{}"));
    Configure(server.Url("/"));
    auto handler = Handler();
    // The build kind is global state. It is switched back below, so the two requests after it are
    // refused for what they lack and not for the build.
    engine::BuildInfo::SetDebugBuild(false);
    engine::LogCapture log;
    Send(*handler, RequestType::UploadConfig, "[{}]", nullptr, "Level");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "only in development builds"));
    engine::BuildInfo::SetDebugBuild(true);
    Send(*handler, RequestType::UploadConfig, "[{}]", nullptr, "");
    Send(*handler, RequestType::ConnectToSocialNetwork);
    ASSERT_EQ(answers.size(), 3u);
    for (const auto& a : answers) EXPECT_EQ(a.result, RequestResult::BadRequest);
    // None of the three refused requests opened a connection, although each callback ran with
    // BadRequest.
    EXPECT_EQ(server.Connections(), 0);
    // In a development build the upload goes out.
    Send(*handler, RequestType::UploadConfig, "[{}]", nullptr, "Level");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("POST /admin/gamedata/Level HTTP/1.1", 0), 0u);
}

TEST_F(ConnectionTest, AnAnalyticsReportIsSentOnceWhateverTheResult) {
    RawHttpServer server(RawReply("HTTP/1.1 500 Internal Server Error", {}, ""));
    Configure(server.Url("/"));
    auto handler = Handler();
    auto report = runner_.StartRoutine(handler->SendAnalyticsReport(WelkAnalyticsEventType::LevelReport, "{\"level\":3}", ""));
    // An analytics report takes no callback, so its end is read from the routine's handle.
    ASSERT_TRUE(StepUntil([&] { return !report.isRunning(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 10}));
    // A 500 is retried for other requests; here one connection has to be all.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.Requests()[0].rfind("POST /analytics/levelReport HTTP/1.1", 0), 0u);
    engine::LogCapture log;
    runner_.StartRoutine(handler->SendAnalyticsReport(WelkAnalyticsEventType::CustomReport, "{}", ""));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Custom end point missing for a custom analytics report"));
    // Still the one connection of the first report: the custom report without an end point is
    // refused before anything is sent.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(ConnectionTest, TheStoredPlayerIdIsReadAgainForEveryRetry) {
    RawHttpServer server(RawReply("HTTP/1.1 500 Internal Server Error", {}, ""));
    Configure(server.Url("/"));
    auto handler = Handler();
    ZRPreferences::SetValue("playerId", "1");
    Start(*handler, RequestType::Login);
    // Waits until the first send is out, then changes the id while the request is still being
    // retried.
    ASSERT_TRUE(StepUntil([&] { return server.Connections() == 1; }, {.frames = 0, .dt = 0.01f, .realSeconds = 10}));
    ZRPreferences::SetValue("playerId", "2");
    Wait();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The "&" closes the value, so an id that merely starts with 1 would not match.
    EXPECT_NE(requests[0].find("playerId=1&"), std::string::npos);
    EXPECT_NE(requests[2].find("playerId=2&"), std::string::npos);
}

TEST(ConnectionHandlerText, RedactTokensMasksEveryTokenMember) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The name has to match whole, so "tokens" is left alone. Nested members are masked too, and
    // so is text that is not JSON, where the blank after the colon is kept.
    const Case cases[] = {
        {"{\"token\":\"abc\",\"a\":{\"token\":\"x\"}}", "{\"token\":\"***\",\"a\":{\"token\":\"***\"}}"},
        {"{\"tokens\":1}", "{\"tokens\":1}"},
        {"not json \"token\": \"abc\", more", "not json \"token\": \"***\", more"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnectionHandler::RedactTokens(c.in), c.out) << c.in;
    EXPECT_EQ(ConnectionHandler::FirstCharToUpper("level"), "Level");
    EXPECT_THROW(ConnectionHandler::FirstCharToUpper(""), std::invalid_argument);
}

}  // namespace
