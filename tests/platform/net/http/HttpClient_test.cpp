/*
 * Drives HTTP requests end to end against loopback servers: a request is set up, sent once and
 * advanced by engine ticks or by HttpClient::Poll until it is done, and then its error, status,
 * headers and body are read. One server speaks ordinary HTTP and records parsed requests; the raw
 * one writes fixed bytes, for replies that are odd or broken. An error status from the server
 * still counts as an answer, while error() tells of failures in address, connection, TLS, reply
 * form or size. Engine and client keep global state, which the fixture resets after each of its
 * tests.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

using namespace net;
using zintar::testing::LoopbackHttpServer;
using zintar::testing::RawHttpServer;
using zintar::testing::TickUntil;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Sends the request and ticks the engine until it is done. The request must not have been sent
// before, since a second Send throws. Running out of time is recorded as a failure but does not
// stop the test, so the request comes back in either case and the caller's own checks still run.
std::shared_ptr<HttpRequest> Finish(std::shared_ptr<HttpRequest> request) {
    request->Send();
    EXPECT_TRUE(TickUntil([&] { return request->isDone(); })) << request->url();
    return request;
}

// A port that is bound but not listening: connections to it are refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed port field asks the kernel for a free port, which getsockname reads back
        // below.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("cannot bind a loopback port");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // Holding the socket until here keeps the port reserved, so no other program can start
    // listening on it while a test expects a refusal.
    ~RefusingPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct HttpTest : ::testing::Test {
    void TearDown() override {
        // Puts the frame counter back as well; the test that polls without frames expects to find
        // it at 0.
        engine::Engine::ResetForTests();
        HttpClient::ResetForTests();
    }
};

}  // namespace

TEST_F(HttpTest, GetCarriesCustomHeadersAndReturnsStatusLineHeadersAndBody) {
    LoopbackHttpServer server;
    server.On("GET", "/api/hello", {200, "hello there", {{"ZRSTATUS", "17"}, {"X-Trace", "a b"}}});
    auto request = HttpRequest::Get(server.Url("/api/hello"));
    request->SetRequestHeader("Content-Length", "0");
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetRequestHeader("content-type", "application/json; charset=utf-8");  // replaces, any case
    Finish(request);

    EXPECT_EQ(request->error(), HttpError::None) << request->errorText();
    EXPECT_EQ(request->errorText(), "");
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(request->body(), "hello there");
    EXPECT_EQ(request->GetResponseHeader("zrstatus"), "17");
    EXPECT_EQ(request->GetResponseHeader("X-TRACE"), "a b");
    // The server's own count of the body: "hello there" has 11 bytes.
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "11");
    EXPECT_FALSE(request->GetResponseHeader("Missing").has_value());
    // The received count includes the status line and headers, so it is above the body's 11 bytes.
    EXPECT_GT(request->bytesReceived(), request->body().size());
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/api/hello");
    EXPECT_EQ(seen[0].Header("Content-Length"), "0");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_FALSE(seen[0].HasHeader("Expect"));

    // A field with an empty value still goes out (seen raw: cpp-httplib drops such fields).
    RawHttpServer raw("HTTP/1.1 204 No Content\r\n\r\n");
    auto empty = HttpRequest::Get(raw.Url("/"));
    // libcurl takes a header line with nothing after the colon as an order to leave that header
    // out, so an empty value needs its own form to reach the wire. The check below looks for the
    // exact bytes, with no blank after the colon.
    empty->SetRequestHeader("token", "");
    Finish(empty);
    ASSERT_EQ(raw.Requests().size(), 1u);
    EXPECT_NE(raw.Requests()[0].find("\r\ntoken:\r\n"), std::string::npos) << raw.Requests()[0];
}

TEST_F(HttpTest, PostSendsTheBodyBytesAsTheyAre) {
    LoopbackHttpServer server;
    server.On("POST", "/sync", {200, "ok"});
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // of "an" is one.
    const std::string utf8 = "{\"name\":\"Du\xC5\xA1" "an\"}";  // 16 characters, 17 bytes
    const std::string large(70000, 'x');                           // well past curl's 100-continue threshold
    for (const std::string* body : {&utf8, &large}) {
        auto request = HttpRequest::Post(server.Url("/sync"), *body);
        // The length counts bytes and not characters: 17 for the first body. Send throws when this
        // header disagrees with the body.
        request->SetRequestHeader("Content-Length", std::to_string(body->size()));
        Finish(request);
        EXPECT_EQ(request->error(), HttpError::None) << request->errorText();
        EXPECT_EQ(request->body(), "ok");
    }
    auto bare = Finish(HttpRequest::Post(server.Url("/sync"), " "));
    EXPECT_EQ(bare->statusCode(), 200);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, utf8);
    EXPECT_EQ(seen[0].Header("Content-Length"), "17");
    EXPECT_EQ(seen[1].body.size(), large.size());
    // With an Expect header the client would hold the body back for an interim reply, so neither
    // the small nor the 70000-byte body may carry one.
    for (const auto& r : seen) EXPECT_FALSE(r.HasHeader("Expect"));
    // Only what the caller set: no form content type of curl's own.
    EXPECT_FALSE(seen[2].HasHeader("Content-Type"));
    EXPECT_EQ(seen[2].body, " ");
}

TEST_F(HttpTest, ErrorStatusesAreAnswersAndRedirectsAreNotFollowed) {
    LoopbackHttpServer server;
    const struct {
        int status;
        const char* body;
        const char* line;
    } cases[] = {
        {400, "bad", "HTTP/1.1 400 Bad Request"},
        {401, "who?", "HTTP/1.1 401 Unauthorized"},
        {404, "missing", "HTTP/1.1 404 Not Found"},
        {500, "{\"error\":{\"code\":7}}", "HTTP/1.1 500 Internal Server Error"},
        {503, "later", "HTTP/1.1 503 Service Unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each status gets its own path, such as "/s404", so no reply of an earlier round can be
        // mistaken for this one.
        const std::string path = "/s" + std::to_string(c.status);
        server.On("GET", path, {c.status, c.body});
        auto request = Finish(HttpRequest::Get(server.Url(path)));
        EXPECT_EQ(request->error(), HttpError::None);
        EXPECT_EQ(request->statusCode(), c.status);
        EXPECT_EQ(request->statusLine(), c.line);
        EXPECT_EQ(request->body(), c.body);
    }
    server.On("GET", "/old", {301, "moved", {{"Location", "/new"}}});
    server.On("GET", "/new", {200, "new"});
    auto moved = Finish(HttpRequest::Get(server.Url("/old")));
    EXPECT_EQ(moved->statusCode(), 301);
    EXPECT_EQ(moved->body(), "moved");
    EXPECT_EQ(moved->GetResponseHeader("location"), "/new");
    // Five statuses and "/old" make six requests; a followed redirect would have added a seventh
    // for "/new".
    EXPECT_EQ(server.Requests().size(), std::size(cases) + 1);
}

TEST_F(HttpTest, StatusLinesAndHeaderlessRepliesComeBackAsTheServerWroteThem) {
    // The first case keeps an unusual reason phrase word for word. The second has neither headers
    // nor a length, so its body ends when the connection closes. In the third a folded line
    // belongs to X-Long, which makes three headers and not four. In the last the interim 100 reply
    // is dropped with its status line, and only the final 200 counts.
    const struct {
        const char* reply;
        const char* line;
        long status;
        std::size_t headers;
        const char* body;
    } cases[] = {
        {"HTTP/1.1 500 Internal ServerError\r\nContent-Length: 2\r\n\r\nab", "HTTP/1.1 500 Internal ServerError", 500, 1,
         "ab"},
        {"HTTP/1.0 200 OK\r\n\r\nuntil close", "HTTP/1.0 200 OK", 200, 0, "until close"},
        {"HTTP/1.1 200 Fine\r\nX-A: 1\r\nX-Long: part one\r\n  part two\r\nContent-Length: 0\r\n\r\n",
         "HTTP/1.1 200 Fine", 200, 3, ""},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz", "HTTP/1.1 200 OK", 200, 1, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RawHttpServer server(c.reply);
        auto request = Finish(HttpRequest::Get(server.Url("/raw")));
        EXPECT_EQ(request->error(), HttpError::None) << request->errorText();
        EXPECT_EQ(request->statusLine(), c.line);
        EXPECT_EQ(request->statusCode(), c.status);
        EXPECT_EQ(request->responseHeaders().size(), c.headers);
        EXPECT_EQ(request->body(), c.body);
    }
    RawHttpServer folded("HTTP/1.1 200 OK\r\nX-Long: part one\r\n  part two\r\nContent-Length: 0\r\n\r\n");
    // The line break and the blanks that open the next line shrink to a single space.
    EXPECT_EQ(Finish(HttpRequest::Get(folded.Url("/")))->GetResponseHeader("x-long"), "part one part two");
}

// A legal reply of 10,000 fields with three folded lines each: each line is taken in place,
// so the reply costs its length, not its length times its fields.
TEST_F(HttpTest, ManyFieldsWithFoldedLinesAreReadWhole) {
    std::string reply = "HTTP/1.1 200 OK\r\n";
    constexpr int Fields = 10000;
    // A line that opens with a blank or a tab continues the field above it, so each field spans
    // four lines and reads "v a b c" once joined.
    for (int i = 0; i < Fields; ++i) reply += "X-" + std::to_string(i) + ": v\r\n a\r\n b\r\n\tc\r\n";
    reply += "Content-Length: 2\r\n\r\nok";
    RawHttpServer server(reply);
    auto request = Finish(HttpRequest::Get(server.Url("/many")));
    ASSERT_EQ(request->error(), HttpError::None) << request->errorText();
    // The one extra header is Content-Length.
    EXPECT_EQ(request->responseHeaders().size(), static_cast<std::size_t>(Fields) + 1);
    EXPECT_EQ(request->GetResponseHeader("x-0"), "v a b c");
    EXPECT_EQ(request->GetResponseHeader("X-9999"), "v a b c");
    EXPECT_EQ(request->GetResponseHeader("content-length"), "2");
    EXPECT_EQ(request->body(), "ok");
}

TEST_F(HttpTest, BrokenRepliesTellWhetherAnythingArrived) {
    // An empty reply means the server closes without writing a byte. That ends as ConnectionClosed
    // with 0 bytes received, and the single connection shows that the request was not quietly
    // tried again.
    RawHttpServer silent("");
    auto dropped = Finish(HttpRequest::Get(silent.Url("/drop")));
    EXPECT_EQ(dropped->error(), HttpError::ConnectionClosed);
    EXPECT_EQ(dropped->bytesReceived(), 0u);
    EXPECT_NE(dropped->errorText(), "");
    EXPECT_EQ(silent.Connections(), 1);

    LoopbackHttpServer server;
    Reply partial{200, std::string(1000, 'p')};
    // The connection breaks after 300 of the 1000 body bytes. The status is still 200 and the
    // partial body is kept, so only error() shows that the reply is incomplete.
    partial.breakAfter = 300;
    server.On("GET", "/partial", partial);
    auto cut = Finish(HttpRequest::Get(server.Url("/partial")));
    EXPECT_EQ(cut->error(), HttpError::ConnectionClosed);
    EXPECT_EQ(cut->statusCode(), 200);
    EXPECT_EQ(cut->body(), std::string(300, 'p'));
    EXPECT_GT(cut->bytesReceived(), 300u);

    // Bytes do arrive here, but they do not begin with an HTTP status line, which makes this an
    // invalid reply and not a closed connection.
    RawHttpServer garbage("SMTP ready\r\n\r\n");
    auto odd = Finish(HttpRequest::Get(garbage.Url("/")));
    EXPECT_EQ(odd->error(), HttpError::InvalidReply) << odd->errorText();
}

TEST_F(HttpTest, ConnectionFailuresAreToldApart) {
    RefusingPort refusing;
    auto refused = Finish(HttpRequest::Get("http://127.0.0.1:" + std::to_string(refusing.port()) + "/"));
    EXPECT_EQ(refused->error(), HttpError::ConnectionRefused) << refused->errorText();
    EXPECT_EQ(refused->bytesReceived(), 0u);
    // The status stays 0 when no status line was received.
    EXPECT_EQ(refused->statusCode(), 0);

    // The reserved top-level name "invalid" never resolves.
    auto unresolved = Finish(HttpRequest::Get("http://no-such-host.invalid/"));
    EXPECT_EQ(unresolved->error(), HttpError::CouldNotResolve) << unresolved->errorText();

    LoopbackHttpServer server;
    Reply slow{200, "late"};
    // The reply is held back far longer than the request waits, so the time-out strikes before a
    // single byte has come.
    slow.delay = std::chrono::seconds(20);
    server.On("GET", "/slow", slow);
    auto request = HttpRequest::Get(server.Url("/slow"));
    request->SetTimeout(0.2);
    Finish(request);
    EXPECT_EQ(request->error(), HttpError::TimedOut) << request->errorText();
    EXPECT_EQ(request->bytesReceived(), 0u);
}

TEST_F(HttpTest, OnlyWebAddressesAreRequested) {
    // curl can also handle schemes such as file and ftp, and it guesses one when none is given, so
    // the client has to refuse these addresses itself. The last one has a scheme but no host.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "127.0.0.1/x", "", "http://"}) {
        SCOPED_TRACE(url);
        auto request = HttpRequest::Get(url);
        // Send does not throw for a bad address: the request finishes with InvalidUrl, and callers
        // find it where they find the other failures.
        request->Send();
        ASSERT_TRUE(TickUntil([&] { return request->isDone(); }));
        EXPECT_EQ(request->error(), HttpError::InvalidUrl) << request->errorText();
        EXPECT_EQ(request->body(), "");
    }
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpTest, RequestsInFlightAdvanceSideBySide) {
    LoopbackHttpServer server;
    for (int i = 0; i < 4; ++i) {
        Reply reply{200, "body" + std::to_string(i)};
        // The delays run from 160 ms for the first request down to 40 ms for the last, so replies
        // become due in the reverse of the sending order, and each body must still land in its own
        // request.
        reply.delay = std::chrono::milliseconds(40 * (4 - i));
        server.On("GET", "/r" + std::to_string(i), reply);
    }
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 4; ++i) {
        requests.push_back(HttpRequest::Get(server.Url("/r" + std::to_string(i))));
        requests.back()->Send();
    }
    // A request counts as active from Send on, before any tick has moved it.
    EXPECT_EQ(HttpClient::ActiveCount(), 4u);
    for (const auto& r : requests) EXPECT_EQ(r->progress(), 0.0f);
    ASSERT_TRUE(TickUntil([&] {
        for (const auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    }));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(requests[static_cast<std::size_t>(i)]->body(), "body" + std::to_string(i));
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

namespace {
struct Caller : engine::Component {
    std::vector<std::int64_t> resumedAt;
    // The routine is static and takes what it needs as parameters, because those are stored in the
    // coroutine's own frame. Holding the request by value keeps it alive while the routine is
    // suspended; self is a plain pointer and must outlive the routine.
    static engine::Routine Fetch(Caller* self, std::shared_ptr<HttpRequest> request) {
        request->Send();
        // Suspends until the request is done; the next line then notes the frame in which the
        // routine woke up.
        co_yield request;
        self->resumedAt.push_back(engine::Engine::Instance().frame());
    }
};
}  // namespace

TEST_F(HttpTest, RoutineYieldingARequestResumesInTheFrameItEnds) {
    LoopbackHttpServer server;
    Reply reply{200, "done"};
    reply.delay = std::chrono::milliseconds(30);
    server.On("GET", "/wait", reply);
    auto* caller = engine::SceneObject::Create("Caller")->AddComponent<Caller>();
    auto request = HttpRequest::Get(server.Url("/wait"));
    caller->StartCoroutine(Caller::Fetch(caller, request));
    std::int64_t doneFrame = -1;
    ASSERT_TRUE(TickUntil([&] {
        // Notes the first frame in which the request is seen as done. The routine must have
        // resumed once and in that same frame; waking one frame later would give a different
        // number.
        if (request->isDone() && doneFrame < 0) doneFrame = engine::Engine::Instance().frame();
        return request->isDone();
    }));
    EXPECT_EQ(caller->resumedAt, (std::vector<std::int64_t>{doneFrame}));
    EXPECT_EQ(request->body(), "done");
}

TEST_F(HttpTest, PollingOnTheSpotNeedsNoFrames) {
    LoopbackHttpServer server;
    server.On("GET", "/file", {200, "packed bytes"});
    auto request = HttpRequest::Get(server.Url("/file"));
    request->Send();
    // Nothing ticks here, so the loop carries its own deadline and a lost reply cannot hang the
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline)
        HttpClient::Poll(std::chrono::milliseconds(20));
    ASSERT_TRUE(request->isDone());
    // The frame counter has not moved: Poll alone carried the request to its end, which suits
    // callers that must wait within a single frame.
    EXPECT_EQ(engine::Engine::Instance().frame(), 0);
    EXPECT_EQ(request->body(), "packed bytes");
}

TEST_F(HttpTest, AbortEndsARequestAtOnce) {
    LoopbackHttpServer server;
    Reply slow{200, "never"};
    slow.delay = std::chrono::seconds(20);
    server.On("GET", "/slow", slow);
    auto request = HttpRequest::Get(server.Url("/slow"));
    bool completed = false;
    request->OnCompleted([&](engine::AsyncOperation&) { completed = true; });
    request->Send();
    // Waits until the server has seen the request, so that the abort meets one that is really in
    // flight.
    TickUntil([&] { return !server.Requests().empty(); });
    request->Abort();
    // The completion callback has to run inside Abort, since no tick or poll lies between the two
    // lines.
    EXPECT_TRUE(completed);
    EXPECT_EQ(request->error(), HttpError::Aborted);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
    request->Abort();  // done: nothing more

    // Aborting a request that was never sent finishes it too. It is then used up, and sending it
    // throws.
    auto unsent = HttpRequest::Get(server.Url("/slow"));
    unsent->Abort();
    EXPECT_TRUE(unsent->isDone());
    EXPECT_EQ(unsent->error(), HttpError::Aborted);
    EXPECT_THROW(unsent->Send(), std::logic_error);
}

TEST_F(HttpTest, MisuseFailsLoudly) {
    auto request = HttpRequest::Post("http://127.0.0.1:1/", "four");
    // A blank, a colon or a line break in a name would end the name early or begin a new header
    // line on the wire, and an empty name leaves nothing before the colon.
    for (const char* name : {"", "Bad Name", "X:Y", "X\r\nInjected"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(request->SetRequestHeader(name, "v"), std::invalid_argument);
    }
    EXPECT_THROW(request->SetRequestHeader("X-Ok", "a\r\nInjected: 1"), std::invalid_argument);
    // The length of 3 is needed: as a plain literal the value would stop at the zero byte and be
    // the valid "a".
    EXPECT_THROW(request->SetRequestHeader("X-Ok", std::string("a\0b", 3)), std::invalid_argument);
    EXPECT_THROW(request->SetTimeout(-1), std::invalid_argument);
    // NaN compares false with every number, so a test for negative values alone would let it
    // through.
    EXPECT_THROW(request->SetTimeout(std::nan("")), std::invalid_argument);
    EXPECT_THROW(request->SetTimeout(std::numeric_limits<double>::infinity()), std::invalid_argument);
    // The body "four" has 4 bytes, so a declared 5 makes Send throw. The request stays unsent and
    // can still be changed, as the corrected length below shows.
    request->SetRequestHeader("Content-Length", "5");
    EXPECT_THROW(request->Send(), std::invalid_argument);
    EXPECT_FALSE(request->isSent());
    request->SetRequestHeader("Content-Length", "4");
    RefusingPort port;
    auto sent = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port.port()) + "/");
    // No tick follows, but being sent is enough: from here on a second Send and any change of
    // header or time-out throw.
    sent->Send();
    EXPECT_THROW(sent->Send(), std::logic_error);
    EXPECT_THROW(sent->SetRequestHeader("X", "y"), std::logic_error);
    EXPECT_THROW(sent->SetTimeout(1), std::logic_error);
}

TEST(HttpHeaders, NamesCompareWithoutCaseAndSetReplacesEveryField) {
    HttpHeaders headers;
    headers.Add("Set-Cookie", "a=1");
    headers.Add("set-cookie", "b=2");
    headers.Add("X-One", "1");
    // Add keeps both cookie fields, and Get returns the first one added.
    EXPECT_EQ(headers.Get("SET-COOKIE"), "a=1");
    headers.Set("SET-cookie", "c=3");
    // Set removes both cookie fields and appends one, so three entries become two, with the new
    // one last and spelled as in this call.
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.entries().back(), (HttpHeaders::Entry{"SET-cookie", "c=3"}));
    EXPECT_TRUE(headers.Contains("x-one"));
    EXPECT_FALSE(headers.Contains("x-on"));
}

namespace {

// Makes a key and a certificate signed with that same key, so one object serves as the server's
// identity and as the authority that vouches for it. It owns both and frees them in its
// destructor.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("cannot make a key");
        // X.509 versions count from zero, so 2 means version 3, the one that allows the extensions
        // added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts an hour in the past, so a small difference between clocks does not make
        // the certificate appear not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        // This pointer belongs to the certificate and must not be freed. Using the same name as
        // issuer is what makes the certificate self-issued.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The address is listed as an IP entry because clients match a numeric host against that
        // kind of entry. The CA flag allows the same certificate to be loaded as a trusted
        // authority.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            // The certificate took its own copy of the extension, so this one is released in each
            // round.
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers all the fields set above; a later change
        // would make it invalid.
        if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign");
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // Writes the certificate alone, without the private key, since a client needs no more than
    // that to trust the server.
    void WritePem(const std::filesystem::path& file) const {
        FILE* out = std::fopen(file.c_str(), "w");
        PEM_write_X509(out, cert);
        std::fclose(out);
    }
};

}  // namespace

TEST_F(HttpTest, TlsPeersAreVerifiedWithTheirHostNames) {
    SelfSigned identity;
    LoopbackHttpServer server(identity.cert, identity.key);
    server.On("GET", "/secure", {200, "secret"});

    // The certificate's issuer is unknown to the client at this point, so the handshake fails and
    // no body is delivered.
    auto untrusted = Finish(HttpRequest::Get(server.Url("/secure")));
    EXPECT_EQ(untrusted->error(), HttpError::TlsFailure) << untrusted->errorText();
    EXPECT_EQ(untrusted->body(), "");

    zintar::testing::TempDir dir("zintar-ca");
    identity.WritePem(dir / "ca.pem");
    // Applies to requests sent after this call; the same address that failed above now succeeds.
    HttpClient::SetCaFile(dir / "ca.pem");
    auto trusted = Finish(HttpRequest::Get(server.Url("/secure")));
    EXPECT_EQ(trusted->error(), HttpError::None) << trusted->errorText();
    EXPECT_EQ(trusted->body(), "secret");
    EXPECT_EQ(trusted->statusLine(), "HTTP/1.1 200 OK");

    // Trusted, but the certificate names 127.0.0.1 and not this host.
    auto wrongName = Finish(HttpRequest::Get("https://localhost:" + std::to_string(server.Port()) + "/secure"));
    EXPECT_EQ(wrongName->error(), HttpError::TlsFailure) << wrongName->errorText();
    // Three requests were made, but the server saw one: a failed handshake ends the connection
    // before the request is sent.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpTest, AReplyPastTheRequestsLimitIsAbortedAtOnceAndKeepsNoBody) {
    constexpr std::uint64_t limit = 256 * 1024;
    // No length announced: the body is cut off as soon as it passes the limit.
    RawHttpServer endless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", /*endless=*/true);
    auto streamed = HttpRequest::Get(endless.Url("/forever"));
    streamed->SetMaxReplyBytes(limit);
    Finish(streamed);
    EXPECT_EQ(streamed->error(), HttpError::ReplyTooLarge) << streamed->errorText();
    EXPECT_EQ(streamed->errorText(), "the reply is larger than 262144 bytes");
    // A body that was cut off for its size is thrown away, unlike the partial body of a broken
    // connection, which is kept.
    EXPECT_EQ(streamed->body(), "");
    // What was read stops near the limit (socket buffers hold a little more).
    EXPECT_LT(streamed->bytesReceived(), limit + 128 * 1024);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);

    // A length announced past the limit is refused before the body is read.
    LoopbackHttpServer server;
    // The two replies differ by one byte to fix the boundary: exactly the limit is accepted, and
    // one byte more is refused.
    server.On("GET", "/big", Reply{200, std::string(limit + 1, 'b')});
    server.On("GET", "/fits", Reply{200, std::string(limit, 'b')});
    auto announced = HttpRequest::Get(server.Url("/big"));
    announced->SetMaxReplyBytes(limit);
    Finish(announced);
    EXPECT_EQ(announced->error(), HttpError::ReplyTooLarge) << announced->errorText();
    EXPECT_EQ(announced->body(), "");
    auto fits = HttpRequest::Get(server.Url("/fits"));
    fits->SetMaxReplyBytes(limit);
    Finish(fits);
    EXPECT_EQ(fits->error(), HttpError::None) << fits->errorText();
    EXPECT_EQ(fits->body().size(), limit);

    // An API reply is held to the default limit unless the request says otherwise.
    EXPECT_EQ(HttpRequest::Get(server.Url("/"))->maxReplyBytes(), HttpRequest::DefaultMaxReplyBytes);
    server.On("GET", "/past-default", Reply{200, std::string(HttpRequest::DefaultMaxReplyBytes + 1, 'd')});
    auto byDefault = Finish(HttpRequest::Get(server.Url("/past-default")));
    EXPECT_EQ(byDefault->error(), HttpError::ReplyTooLarge) << byDefault->errorText();
    // Zero does not stand for "no limit"; it is refused as an argument.
    EXPECT_THROW(HttpRequest::Get(server.Url("/"))->SetMaxReplyBytes(0), std::invalid_argument);
}

TEST(HttpLoopback, PlainHttpIsChosenOnlyForLoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},   {"127.255.3.4", true}, {"localhost", true}, {"LocalHost", true},
        {"::1", true},         {"[::1]", true},       {"10.0.0.1", false}, {"128.0.0.1", false},
        {"127.0.0.1.evil.example", false},            {"127.0.0", false},  {"127.0.0.256", false},
        {"127.0.0.01x", false}, {"", false},          {"example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
        // http survives only for a loopback host and becomes https elsewhere, whereas https is
        // never lowered, not even for loopback.
        EXPECT_EQ(SchemeFor("http", c.host), c.loopback ? "http" : "https") << c.host;
        EXPECT_EQ(SchemeFor("https", c.host), "https") << c.host;
    }

    // A URL with a secret on board: http to any other host goes over https.
    struct UrlCase {
        const char* url;
        const char* host;
        const char* secure;
    };
    const UrlCase urls[] = {
        {"http://127.0.0.1:8080/api/", "127.0.0.1", "http://127.0.0.1:8080/api/"},
        {"http://localhost/", "localhost", "http://localhost/"},
        {"http://[::1]:9/v?q=1", "[::1]", "http://[::1]:9/v?q=1"},
        {"http://game.example/api/", "game.example", "https://game.example/api/"},
        {"HTTP://10.0.0.1:80/", "10.0.0.1", "https://10.0.0.1:80/"},
        {"http://127.0.0.1@evil.example/", "evil.example", "https://127.0.0.1@evil.example/"},
        {"http://evil.example#@127.0.0.1/", "evil.example", "https://evil.example#@127.0.0.1/"},
        {"https://game.example/", "game.example", "https://game.example/"},
        {"ftp://game.example/", "game.example", "ftp://game.example/"},
        {"no scheme", "", "no scheme"},
    };
    for (const auto& c : urls) {
        EXPECT_EQ(HostOf(c.url), c.host) << c.url;
        EXPECT_EQ(SecureUrl(c.url), c.secure) << c.url;
    }
}
