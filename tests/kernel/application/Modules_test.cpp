// The kernel's modules: the server handshake against a scripted request
// layer and dialog (each reply code, retry, continue, no dialog) and through
// the real request layer against loopback servers that misbehave (silent,
// broken, redirecting, endless), the least request layer, the server's error
// object, and the game database module on a real database file.
#include "KernelTestSupport.h"

#include <deque>

#include "kernel/modules/GameConnector.h"
#include "kernel/modules/GameDbInitializer.h"
#include "platform/engine/StreamingAssets.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "server/connection/ConnectionHandler.h"
#include "server/reachability/NetworkCheck.h"
#include "contracts/server/ServerErrorData.h"

namespace Zintar::testing {
namespace {

// A request layer that answers each request, one frame after it was sent,
// with the next scripted reply.
class ScriptedConnection final : public IConnectionHandler {
public:
    // One scripted answer: the result code handed to the callback and the body text that goes with
    // it.
    struct Reply {
        RequestResult result;
        std::string text;
    };
    // The test and the connections made by the factory share one Script, so the remaining replies
    // and the request counts stay readable from the test, whichever connection object did the
    // sending.
    struct Script {
        std::deque<Reply> replies;
        int requests = 0;
        std::vector<RequestType> types;
        bool initialised = false;
        // Starts as a non-null marker that nothing here dereferences. Init overwrites it, so
        // finding nullptr later proves both that Init ran and that it was given no database.
        IGameDB* gameDB = reinterpret_cast<IGameDB*>(1);
    };
    explicit ScriptedConnection(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    void Init(IGameDB* gameDB, IRoutineFactory&) override {
        script_->initialised = true;
        script_->gameDB = gameDB;
    }
    // This is not a coroutine itself: counting, recording the type and picking the reply happen at
    // the call, and Answer delivers the reply later. A test can therefore see the request count
    // rise before the reply arrives.
    engine::Routine SendRequest(RequestType type, RequestCallback callback, std::string, const SocialConnectData*,
                                std::string) override {
        ++script_->requests;
        script_->types.push_back(type);
        // Used once the script has run out, so a request the test did not plan for ends as a
        // failure instead of leaving the handshake waiting.
        Reply reply{RequestResult::CantReachServer, ""};
        if (!script_->replies.empty()) {
            reply = script_->replies.front();
            script_->replies.pop_front();
        }
        return Answer(std::move(callback), reply);
    }

private:
    // Static and with its parameters by value: they are kept in the coroutine's own frame, so the
    // reply and the callback survive the pause without relying on this connection or on
    // SendRequest's locals.
    static engine::Routine Answer(RequestCallback callback, Reply reply) {
        // Gives up a frame first, so the callback does not run inside the call to SendRequest.
        co_yield nullptr;
        callback(reply.result, reply.text);
    }
    std::shared_ptr<Script> script_;
};

// Fill the script, or set connectionHandlerFactory, before calling StartKernel. Until then kernel
// and dialog are null.
struct HandshakeFixture : KernelFixture {
    std::shared_ptr<ScriptedConnection::Script> script = std::make_shared<ScriptedConnection::Script>();
    ScriptedDialogService* dialog = nullptr;
    GameApplication* kernel = nullptr;
    bool initDone = false;

    // A kernel with the handshake at stage 0 (with the scripted dialog unless
    // told otherwise) and a module that plays the IoC root.
    void StartKernel(bool withDialog = true) {
        // A local copy lets the lambdas capture the shared pointer itself, so the connection
        // factory keeps the script alive on its own account.
        auto script = this->script;
        AddKernelTemplate([this, script, withDialog](engine::SceneObject& root) {
            if (withDialog) root.AddComponent<ScriptedDialogService>();
            auto* connector = root.AddComponent<GameConnector>();
            connector->connectionHandlerFactory = connectionHandlerFactory;
            // A factory set by the test wins; otherwise the connections are scripted ones that all
            // draw from the same queue of replies.
            if (!connector->connectionHandlerFactory)
                connector->connectionHandlerFactory = [script] { return std::make_shared<ScriptedConnection>(script); };
            auto* ioc = root.AddComponent<TestModule<1>>();
            ioc->journal = journal;
            ioc->marksIocServicesReady = true;
        });
        kernel = GameApplication::CreateOrGet();
        // With withDialog false there is no such component to find, so a test that starts that way
        // must not touch dialog.
        dialog = kernel->GetComponent<ScriptedDialogService>();
        // Subscribed before Init is started, so the announcement cannot come too early to be
        // heard.
        GameApplication::SubscribeInitDone([this] { initDone = true; });
        // Init is a routine that needs frames to get on; the tests drive it with Frame,
        // FramesUntil or StepUntil.
        kernel->StartCoroutine(kernel->Init(false));
    }
    GameConnector* Connector() const { return kernel->GetComponent<GameConnector>(); }

    // The request layer of the handshake; none: the scripted one.
    GameConnector::ConnectionHandlerFactory connectionHandlerFactory;
};

// One row: the scripted result and body going in, the dialog title and message expected to come
// out. The label becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct HandshakeCase {
    const char* label;
    RequestResult result;
    const char* reply;
    const char* title;
    const char* message;
};

// The fixture is already a GoogleTest test class, so the parameter is mixed in through
// WithParamInterface; TestWithParam would bring in a second Test base.
struct HandshakeDialogTest : HandshakeFixture, ::testing::WithParamInterface<HandshakeCase> {};

const char* const Maintenance = "Server is under maintenance. Please try again in 1 hour.";
const char* const ServerError = "The game server gave an answer the game cannot use. Please try again later.";

// The rows fall into four outcomes. NoInternet has its own text. An error object with code 17
// lends its title to the dialog and its message to the text as the url. Any other content under
// OkWithErrorInside, and CantReachServer, give the maintenance text: with code 5 the server's own
// "t" and "m" are not shown. The remaining results, named or not, such as 500, 301 and 503, give
// the server error text.
INSTANTIATE_TEST_SUITE_P(
    ReplyCodes, HandshakeDialogTest,
    ::testing::Values(
        HandshakeCase{"NoInternet", RequestResult::NoInternet, "", "Connection Error",
                      "Unable to connect with server. Check you internet connection and try again"},
        HandshakeCase{"UpdateRequired", RequestResult::OkWithErrorInside,
                      R"({"error": {"message": "https://store.invalid/zintar", "type": "client", "code": 17,
                                    "title": "Update needed", "when": "now"}})",
                      "Update needed", "You must update your game - update initiated (url=https://store.invalid/zintar)."},
        HandshakeCase{"OtherServerError", RequestResult::OkWithErrorInside,
                      R"({"error": {"message": "m", "code": 5, "title": "t"}})", "Server under maintenance", Maintenance},
        HandshakeCase{"ReplyNotJson", RequestResult::OkWithErrorInside, "<html>502</html>", "Server under maintenance",
                      Maintenance},
        HandshakeCase{"NoErrorObject", RequestResult::OkWithErrorInside, R"({"status": "down"})",
                      "Server under maintenance", Maintenance},
        HandshakeCase{"CantReachServer", RequestResult::CantReachServer, "", "Server under maintenance", Maintenance},
        HandshakeCase{"ServerError", RequestResult::InternalServerError, "down", "Server Error", ServerError},
        HandshakeCase{"Redirect", RequestResult::MovedPermanently, "", "Server Error", ServerError},
        HandshakeCase{"OtherStatus", static_cast<RequestResult>(503), "busy", "Server Error", ServerError}),
    [](const ::testing::TestParamInfo<HandshakeCase>& info) { return std::string(info.param.label); });

TEST_P(HandshakeDialogTest, EveryFailureHoldsTheStartUpInADialogWithRetryAndContinue) {
    const auto& c = GetParam();
    // A single reply is queued. An unplanned second request would be answered with the default,
    // but the request counts below would expose it.
    script->replies.push_back({c.result, c.reply});
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return !dialog->shown.empty(); }, 20));
    const auto& shown = dialog->shown.back();
    EXPECT_EQ(shown.data.title, c.title);
    EXPECT_EQ(shown.data.message, c.message);
    EXPECT_FALSE(shown.data.hasCloseButton);
    // Fatal on a mismatch, because the next lines index both buttons.
    ASSERT_EQ(shown.data.buttons.size(), 2u);
    EXPECT_EQ(shown.data.buttons[0]->caption, "Retry");
    EXPECT_EQ(shown.data.buttons[1]->caption, "Continue without handshake");
    EXPECT_TRUE(shown.isOverriding);
    EXPECT_FALSE(shown.isCloseOnOutSideTap);
    EXPECT_FALSE(shown.stacking);
    // Comparing the whole list checks the kind of request and also that exactly one was sent.
    EXPECT_EQ(script->types, std::vector<RequestType>{RequestType::GetVersion});
    EXPECT_EQ(script->gameDB, nullptr) << "the handshake's request layer has no database";

    // While the dialog is open nothing is sent and the start-up waits.
    for (int i = 0; i < 50; ++i) Frame();
    // Fifty frames is well past the pause between two looks at the state: in the retry test the
    // next request follows within 12 frames. So the count of 1 shows a real hold and not just a
    // wait.
    EXPECT_EQ(script->requests, 1);
    EXPECT_EQ(Connector()->State(), GameConnector::HandshakeLoopState::DisconnectedOnHold);
    EXPECT_FALSE(initDone);

    ASSERT_TRUE(dialog->Press("Continue without handshake"));
    ASSERT_TRUE(FramesUntil([&] { return initDone; }, 30));
    // Continuing ends the handshake without asking the server again.
    EXPECT_EQ(script->requests, 1);
    // The container hands out modules that initialised; a failed one gives null, as the last
    // database test shows.
    EXPECT_NE(kernel->ModuleContainer().Get<GameConnector>(), nullptr) << "continuing is a successful handshake";
}

TEST_F(HandshakeFixture, ASuccessfulReplyShowsNoDialog) {
    script->replies.push_back({RequestResult::Ok, R"({"version": "1.0"})"});
    // The capture has to exist before the kernel starts, or the first handshake lines would be
    // missed.
    engine::LogCapture log(true);
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return initDone; }, 30));
    EXPECT_TRUE(dialog->shown.empty());
    EXPECT_EQ(script->requests, 1);
    EXPECT_TRUE(script->initialised);
    EXPECT_TRUE(log.Contains("Handshake Start ------------"));
    EXPECT_TRUE(log.Contains("HandleHandshakeResponse (result=Ok)\nresponse={\"version\": \"1.0\"}"));
    EXPECT_TRUE(log.Contains("HandleGetVersionResponse - no update required"));
    EXPECT_TRUE(log.Contains("Handshake end ------------"));
}

// The three replies are used up in order: NoInternet opens the first dialog, CantReachServer the
// second, and Ok ends the loop. That makes three requests but two dialogs.
TEST_F(HandshakeFixture, RetrySendsANewRequestAtTheNextStepUntilOneSucceeds) {
    script->replies.push_back({RequestResult::NoInternet, ""});
    script->replies.push_back({RequestResult::CantReachServer, ""});
    // An empty object is enough here: with result Ok the body needs no version for the handshake
    // to succeed.
    script->replies.push_back({RequestResult::Ok, "{}"});
    engine::LogCapture log(true);
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return dialog->shown.size() == 1; }, 20));
    EXPECT_TRUE(log.Contains("GameConnector.HandleErrorResponse (result=NoInternet)\nresponse: "));
    ASSERT_TRUE(dialog->Press("Retry"));
    EXPECT_EQ(script->requests, 1) << "the state is looked at once a second";
    // Two separate limits: up to 12 frames for the state to be looked at and the request sent,
    // then a few more for the reply, which comes a frame later, and its dialog.
    ASSERT_TRUE(FramesUntil([&] { return script->requests == 2; }, 12));
    ASSERT_TRUE(FramesUntil([&] { return dialog->shown.size() == 2; }, 5));
    // The title differs from that of the first failure, so this dialog was built from the second
    // reply.
    EXPECT_EQ(dialog->shown.back().data.title, "Server under maintenance");
    ASSERT_TRUE(dialog->Press("Retry"));
    ASSERT_TRUE(FramesUntil([&] { return initDone; }, 40));
    EXPECT_EQ(script->requests, 3);
    EXPECT_EQ(dialog->shown.size(), 2u);
}

TEST_F(HandshakeFixture, TheErrorObjectIsLoggedBeforeTheChoice) {
    script->replies.push_back({RequestResult::OkWithErrorInside,
                               R"({"error": {"message": "m", "type": "t", "code": 17, "title": "T", "when": "w"}})"});
    engine::LogCapture log(true);
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return !dialog->shown.empty(); }, 20));
    // The type and when fields do not appear in the update dialog's text, so this log line is
    // where they can be read.
    EXPECT_TRUE(log.Contains("Handling server error message: ServerErrorData: message=m type=t code=17 title=T when=w"));
}

TEST_F(HandshakeFixture, WithoutADialogThatCanBeShownTheHandshakeGoesOn) {
    script->replies.push_back({RequestResult::CantReachServer, ""});
    engine::LogCapture log(true);
    // No dialog service is added, so the request to show the dialog cannot be met and the
    // handshake must not wait for a button.
    StartKernel(false);
    ASSERT_TRUE(FramesUntil([&] { return initDone; }, 30)) << "no one could ever answer a dialog";
    // Two warnings are expected: one names the dialog that was not shown, the other says that the
    // start-up went on without a handshake.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "the dialog 'Server under maintenance' is not shown"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "could not be shown; continuing without handshake"));
}

// --- the request layer's configuration and the error object ---

class FixedSource final : public IConfigurationSource {
public:
    explicit FixedSource(nlohmann::json connection) : connection_(std::move(connection)) {}
    // Any other id gets no document, so code asking for it is left with whatever it does without
    // one.
    std::optional<nlohmann::json> GetConfiguration(std::string_view id) override {
        if (id == "connection") return connection_;
        return std::nullopt;
    }

private:
    nlohmann::json connection_;
};

// The real request layer against a loopback server that takes the version request and never
// answers, the probe included (the runner points the probe at the game server too).
TEST_F(HandshakeFixture, ASilentServerIsNamedInTheLogAndEndsInAReadableDialog) {
    zintar::testing::LoopbackHttpServer server;
    zintar::testing::LoopbackHttpServer::Reply silent{200, "{}"};
    // An hour is far beyond both the 0.2 s time-out and the 30 s limit of the wait below, so no
    // reply can arrive and the time-outs decide the outcome.
    silent.delay = std::chrono::hours(1);
    server.On("GET", "/version", silent);
    // Written before StartKernel so that the handshake's request layer finds the loopback address
    // and the short time-out when it is initialised.
    WriteResource("Framework/Config/connection.json",
                  nlohmann::json{{"server", server.Url("/")}, {"requestTimeout", 0.2}}.dump());
    NetworkCheck::SetNetworkCheckUrl(server.Url("/version"));
    connectionHandlerFactory = [] { return std::make_shared<ConnectionHandler>(); };
    engine::LogCapture log(true);
    StartKernel();
    // Bounded by real seconds, since the time-outs belong to real connections and a count of
    // simulated frames would say little about them.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return !dialog->shown.empty(); },
                                           {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    // The probe goes unanswered as well, so the failure counts as NoInternet and shows the
    // connection text, not the maintenance one.
    EXPECT_EQ(dialog->shown.back().data.title, "Connection Error");
    EXPECT_EQ(dialog->shown.back().data.message,
              "Unable to connect with server. Check you internet connection and try again");
    // Three version requests and, below, three probes. Even one after another their time-outs add
    // up to 6 x 0.2 = 1.2 s, well inside the limit of the wait.
    EXPECT_EQ(log.Count("waiting for the reply to GetVersionRequest from " + server.Url("/version") +
                        " (time-out 0.2 s)"),
              3u);
    EXPECT_EQ(log.Count("waiting for the connectivity probe " + server.Url("/version") + " (time-out 0.2 s)"), 3u);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning,
                             "GameConnector: the version handshake failed (NoInternet); the start-up waits"));
    // The probe address is static state that outlives this test, so it is put back for the tests
    // that follow.
    NetworkCheck::ResetForTests();
}

// Odd version replies through the real request layer from a loopback server: the game stays
// up, logs the reply masked, and anything but a success ends in a dialog the player can read.
struct HostileVersionCase {
    const char* label;
    // The raw HTTP response, with status line and headers, so a row can break rules that an
    // ordinary server class would keep.
    std::string reply;
    bool endless;
    const char* title;  // none: the handshake succeeds
};

std::string BrokenTokenReply() {
    // The opening is 16 characters long and each round adds an escaped quote of two, so the
    // token's string is never closed. The loop stops at 16 + 2 x 10232 = 20480 characters, exactly
    // 20 KiB of invalid JSON.
    std::string body = "{\"token\":\"SECRET";
    while (body.size() < 20 * 1024) body += "\\\"";
    return body;
}

struct HostileVersionTest : HandshakeFixture, ::testing::WithParamInterface<HostileVersionCase> {};

// Content-Length is taken from the same generated body, so the HTTP framing is right and just the
// JSON is broken. With status 200 that still counts as success, with 500 it does not. The redirect
// is reported as an error, not followed to a success. The endless row sends no Content-Length, so
// by HTTP's rules its body lasts until the connection closes.
INSTANTIATE_TEST_SUITE_P(
    Replies, HostileVersionTest,
    ::testing::Values(
        HostileVersionCase{"BrokenTokenReplyOk",
                           "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(BrokenTokenReply().size()) +
                               "\r\nConnection: close\r\n\r\n" + BrokenTokenReply(),
                           false, nullptr},
        HostileVersionCase{"BrokenTokenReply500",
                           "HTTP/1.1 500 Internal Server Error\r\nContent-Length: " +
                               std::to_string(BrokenTokenReply().size()) + "\r\nConnection: close\r\n\r\n" +
                               BrokenTokenReply(),
                           false, "Server Error"},
        HostileVersionCase{"Redirect",
                           "HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n",
                           false, "Server Error"},
        HostileVersionCase{"PastTheSizeLimit", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", true, "Server Error"}),
    [](const ::testing::TestParamInfo<HostileVersionCase>& info) { return std::string(info.param.label); });

TEST_P(HostileVersionTest, TheGameStaysUpAndShowsAReadableDialog) {
    const auto& c = GetParam();
    // Created first, because the configuration and the probe address below are built from its Url.
    zintar::testing::RawHttpServer server(c.reply, c.endless);
    WriteResource("Framework/Config/connection.json", nlohmann::json{{"server", server.Url("/")}}.dump());
    NetworkCheck::SetNetworkCheckUrl(server.Url("/version"));
    connectionHandlerFactory = [] { return std::make_shared<ConnectionHandler>(); };
    engine::LogCapture log(true);
    StartKernel();
    // Waits for either ending, since the row that succeeds opens no dialog.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return initDone || !dialog->shown.empty(); },
                                           {.frames = 0, .dt = 0.1f, .realSeconds = 60}));
    // Done before the checks, because the successful row returns early.
    NetworkCheck::ResetForTests();
    EXPECT_FALSE(log.Contains("SECRET"));
    if (c.title == nullptr) {
        EXPECT_TRUE(dialog->shown.empty());
        // The token is masked although its string has no closing quote, so the masking cannot
        // depend on the body being valid JSON.
        EXPECT_TRUE(log.Contains("HandleHandshakeResponse (result=Ok)\nresponse={\"token\":\"***\""));
        return;
    }
    // The wait also ends when the start-up finishes without a dialog, so this must hold before
    // back() is used.
    ASSERT_FALSE(dialog->shown.empty());
    EXPECT_EQ(dialog->shown.back().data.title, c.title);
    EXPECT_EQ(dialog->shown.back().data.message, ServerError);
}

struct ConnectionHandlerTest : KernelFixture {};

// The header a handler prepared, or "<none>".
std::string HeaderOf(const ConnectionHandler& handler, const std::string& name) {
    for (const auto& [key, value] : handler.Headers())
        if (key == name) return value;
    // A marker distinct from the empty string, so a header that is present but empty, like token
    // in the defaults, can be told from one that is absent.
    return "<none>";
}

// Sending itself is tested against loopback servers in tests/server/connection.
TEST_F(ConnectionHandlerTest, ReadsTheConnectionDocument) {
    // Init needs a routine factory; nothing is sent in this test, so no routine has to run.
    auto host = engine::SceneObject::Create("Host")->AddComponent<RoutineFactory>();
    ConnectionHandler defaults;
    defaults.Init(nullptr, *host);
    EXPECT_EQ(defaults.Url(), ConnectionHandler::DefaultUrl);
    EXPECT_EQ(HeaderOf(defaults, "token"), "");
    EXPECT_EQ(HeaderOf(defaults, "clientVersion"), "1.0");
    EXPECT_EQ(HeaderOf(defaults, "clientConfigVersion"), "1.0");

    // The document leaves out clientConfigVersion, and the check below shows that this one value
    // falls back to its default while the others are taken over.
    ConfigurationSource::Install(std::make_shared<FixedSource>(
        nlohmann::json{{"server", "https://example.invalid/api/"}, {"clientVersion", "2.3"}}));
    // A fresh handler for each setting, because the configuration is applied in Init.
    ConnectionHandler handler;
    handler.Init(nullptr, *host);
    EXPECT_EQ(handler.Url(), "https://example.invalid/api/");
    EXPECT_EQ(HeaderOf(handler, "clientVersion"), "2.3");
    EXPECT_EQ(HeaderOf(handler, "clientConfigVersion"), "1.0");
    // The runner's --server wins over the document.
    ConnectionHandler::SetServerOverride("http://127.0.0.1:9/");
    ConnectionHandler overridden;
    overridden.Init(nullptr, *host);
    EXPECT_EQ(overridden.Url(), "http://127.0.0.1:9/");

    // Plain http goes only to this machine: another host, from the flag or the document, is asked over https.
    engine::LogCapture log;
    // Just the scheme is changed: the host and port 8080 are kept in the expected address.
    ConnectionHandler::SetServerOverride("http://game.example:8080/");
    ConnectionHandler remote;
    remote.Init(nullptr, *host);
    // The override is static, so it is cleared before the next handler, which must read its
    // address from the document. The address of remote was settled in its Init and does not
    // change.
    ConnectionHandler::SetServerOverride(std::nullopt);
    EXPECT_EQ(remote.Url(), "https://game.example:8080/");
    // An address in a private network is still another machine, so it gets https as well.
    ConfigurationSource::Install(std::make_shared<FixedSource>(nlohmann::json{{"server", "http://10.1.2.3/api/"}}));
    ConnectionHandler configured;
    configured.Init(nullptr, *host);
    EXPECT_EQ(configured.Url(), "https://10.1.2.3/api/");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning,
                             "plain http goes only to this machine; the game server http://game.example:8080/ is asked "
                             "over https (https://game.example:8080/)"));
    // One warning for the address from the override and one for the address from the document.
    EXPECT_EQ(log.Count("plain http goes only to this machine"), 2u);
}

TEST(RequestResultTest, NamesMembersAndNumbersTheRest) {
    EXPECT_EQ(ToString(RequestResult::OkWithErrorInside), "OkWithErrorInside");
    EXPECT_EQ(ToString(RequestResult::Ok), "Ok");
    // A status without a named member is printed as its number, which keeps log lines about
    // unexpected replies useful.
    EXPECT_EQ(ToString(static_cast<RequestResult>(503)), "503");
}

TEST(ServerErrorDataTest, ReadsOnlyAnErrorObjectOfTheRightShape) {
    auto full = ServerErrorData::FromReply(R"({"error": {"message": "m", "type": "t", "code": 17, "title": "x", "when": "w"}})", "error");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->ToString(), "ServerErrorData: message=m type=t code=17 title=x when=w");
    // The second argument is the key to look under, so the object need not be called "error".
    // Fields left out keep their defaults; here the title stays empty.
    auto partial = ServerErrorData::FromReply(R"({"fault": {"code": 3}})", "fault");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->code, 3);
    EXPECT_EQ(partial->title, "");
    // Covers an empty body, text that is not JSON, a root that is not an object, a missing key and
    // an error that is not an object. The rest have one bad field each: a code that is text,
    // fractional or too large for 32 bits, and a numeric title. One bad field rejects the whole
    // object instead of being skipped.
    for (const char* bad : {"", "not json", "[1]", R"({"other": {}})", R"({"error": "text"})",
                            R"({"error": {"code": "17"}})", R"({"error": {"code": 1.5}})",
                            R"({"error": {"code": 99999999999}})", R"({"error": {"title": 4}})"})
        EXPECT_FALSE(ServerErrorData::FromReply(bad, "error")) << bad;
}

// --- the game database module ---

struct GameDbInitializerTest : KernelFixture {
    GameApplication* kernel = nullptr;
    bool initDone = false;

    void StartKernel() {
        AddKernelTemplate([this](engine::SceneObject& root) {
            root.AddComponent<GameDbInitializer>()->loadingStage = -1;
            auto* ioc = root.AddComponent<TestModule<1>>();
            ioc->journal = journal;
            ioc->marksIocServicesReady = true;
        });
        kernel = GameApplication::CreateOrGet();
        GameApplication::SubscribeInitDone([this] { initDone = true; });
        kernel->StartCoroutine(kernel->Init(false));
        ASSERT_TRUE(FramesUntil([&] { return initDone; }, 30));
    }
    // Whether this file exists is how the tests tell an installed database from one opened in
    // place.
    static std::filesystem::path LocalFile() { return engine::Application::persistentDataPath() / "DB" / "game.db"; }
    // Call it before StartKernel: the database module goes by the scene that is loaded when it
    // starts.
    void InScene(const std::string& name) {
        engine::SceneManager::AddScene(name, [] {});
        ASSERT_TRUE(engine::SceneManager::LoadScene(name));
    }
};

TEST_F(GameDbInitializerTest, InstallsThePlayersDatabaseAndHoldsIt) {
    engine::LogCapture log(true);
    StartKernel();
    auto module = kernel->ModuleContainer().Get<GameDbInitializer>();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->GameDB(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(LocalFile()));
    EXPECT_TRUE(Has("GameDbInitializer:done with Init"));
    EXPECT_TRUE(log.Contains("GameDbInitializer - ModuleInitializer start --------------------------------------------1"));
    EXPECT_TRUE(log.Contains("GameDbInitializer - ModuleInitializer end --------------------------------------------2"));

    // Sent through the engine to show that the module, once initialised, still hears application
    // events.
    engine::Engine::Instance().SendApplicationPause(true);
    EXPECT_TRUE(Has("GameDbInitializer:OnApplicationPause: True"));
    // Destroys the kernel's object at once, without a frame in between, so the database must
    // already be closed when the next line reads the log. Do not use kernel after this.
    engine::DestroyImmediate(&kernel->sceneObject());
    EXPECT_TRUE(log.Contains("GameDB.Terminate()"));
}

TEST_F(GameDbInitializerTest, TheUploadToolInTheEditorOpensTheShippedFileInPlace) {
    InScene("ConfigUpload");
    StartKernel();
    EXPECT_NE(kernel->ModuleContainer().Get<GameDbInitializer>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(LocalFile())) << "nothing is installed for the player";
}

TEST_F(GameDbInitializerTest, OutsideTheEditorTheDatabaseIsAlwaysInstalled) {
    // The scene is the same as in the test before; the platform is the one difference, so the
    // scene's name alone does not prevent the installation.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    InScene("ConfigUpload");
    StartKernel();
    EXPECT_TRUE(std::filesystem::exists(LocalFile()));
}

TEST_F(GameDbInitializerTest, ADatabaseThatCannotBeInstalledFailsTheModuleNotTheStartUp) {
    zintar::testing::TempDir empty{"zintar-no-shipped-db"};
    // An empty folder stands where the shipped database would be, so there is nothing to copy
    // from.
    engine::StreamingAssets::SetPath(empty.path());
    // StartKernel itself asserts that the start-up finishes, which is the half of the test's claim
    // not checked below.
    StartKernel();
    EXPECT_EQ(kernel->ModuleContainer().Get<GameDbInitializer>(), nullptr);
    EXPECT_TRUE(Has("failed with module GameDbInitializer (Exception)"));
    // The path is static state and the folder belongs to this test, so it is reset before the
    // folder object goes out of scope.
    engine::StreamingAssets::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
