// The model sync's flow through the real request layer to a scripted loopback
// server, on a real game database: the order of login, download and upload,
// what each reply does, the error table, a reply that cannot be handled, the
// wait for a state and its time-out, and a second player switch.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../data/db/GameDbFixture.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "core/tasks/RoutineFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "server/sync/SyncPayloads.h"
#include "platform/engine/Engine.h"
#include "server/preferences/ZRPreferences.h"
#include "server/reachability/NetworkCheck.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ServerTime.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;
using zintar::testing::LoopbackHttpServer;
using State = ModelSyncService::SyncLoopState;

// A config record of a wrapped table, and one of a table that names its own server table.
struct LevelRow final : ConfigData<LevelRow> {
    std::string id;
    int stars = 0;
    // The table name selects the end point, and blob selects whether the record is sent wrapped or
    // as it is. The upload test changes both to reach the second route.
    std::string table = "level_config";
    bool blob = true;
    std::string GetTableName() const override { return table; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return id; }
    bool IsBlob() const override { return blob; }
};
// nlohmann/json finds this function by argument-dependent lookup, so it has to stay in the
// namespace of LevelRow. The library's default object sorts its keys, which gives id before stars;
// the upload test encodes exactly that text.
void to_json(nlohmann::json& j, const LevelRow& row) { j = {{"id", row.id}, {"stars", row.stars}}; }

// The id is a JSON number, as the login requires, and its 42 is also built into the paths of
// ServeDownload, ServeUpload and Uploads. Changing it here means changing it there.
constexpr const char* kLogin = R"({"playerId":42,"token":"secret-token-42"})";

class ModelSyncTest : public zintar::testing::GameDbTest {
protected:
    // The listeners are added once, to signals that belong to the fixture. Services made later by
    // Make share those signals, so completions, reasons and starts keep counting across services,
    // and a test that loops over cases has to clear what it compares.
    void SetUp() override {
        GameDbTest::SetUp();
        ConfigurationSource::Install(std::make_shared<zintar::testing::FixedConfigurationSource>(
            json{{"connection", {{"server", server.Url("/")}, {"requestTimeout", 5}}}}));
        server.On("GET", "/ping", {200, "pong"});
        NetworkCheck::SetNetworkCheckUrl(server.Url("/ping"));
        db = std::shared_ptr<GameDB>(Start());
        db->RegisterAndInitSharedState("level_state");  // the start may have registered it already
        service = Make(db);
        completed->AddListener([this] { ++completions; });
        disconnected->AddListener([this](FlowDisconnectReason reason) { reasons.push_back(reason); });
        started->AddListener([this] { ++starts; });
    }
    // The model sync and the network check keep static state that outlives a fixture object, so
    // both are reset before the next test builds its own.
    void TearDown() override {
        ModelSyncService::ResetForTests();
        NetworkCheck::ResetForTests();
        GameDbTest::TearDown();
    }

    // Builds one more service on the given database with the fixture's signals and clock. The
    // dependencies are assigned before Init runs. A test that replaces service this way starts
    // from a fresh state and disconnect reason, while the stored player data stays.
    std::shared_ptr<ModelSyncService> Make(std::shared_ptr<IGameDB> database) {
        auto made = std::make_shared<ModelSyncService>();
        made->modelSyncStartSignal = started;
        made->syncStatesSignal = states;
        made->syncConfigsSignal = configs;
        made->syncSharedStateSignal = shared;
        made->modelSyncCompletedSignal = completed;
        made->connectionDisconnectedSignal = disconnected;
        made->gameDB_ = std::move(database);
        made->serverTime_ = clock;
        // The aliasing constructor with an empty owner gives a shared pointer that never deletes
        // its target, which is needed because the factory is a singleton.
        made->routineFactory = std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(),
                                                                 &RoutineFactory::Instance());
        made->Init();
        return made;
    }

    // Steps frames until the flow has ended; the server answers on its own thread.
    void RunFlow() {
        // The limit is real time, since the replies come over a socket while game time only moves
        // with the frames. A failed ASSERT here leaves this helper, not the test that called it. A
        // continuous loop never ends on its own, so tests of it wait on a condition instead.
        ASSERT_TRUE(zintar::testing::StepUntil([&] { return !service->FlowRunning(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    }
    // The id "0" asks for a new player, and the login reply then supplies the real id. RunFlow
    // returns after failures too, so tests check the state themselves.
    void Switch(const std::string& id = "0") {
        service->SwitchUserAndRestartFlow(id);
        RunFlow();
    }
    // "METHOD /path" of every request but the probe's, in order.
    std::vector<std::string> Sent() const {
        // Probes are left out because their number depends on how often reachability is checked,
        // not on the flow whose order is being compared.
        std::vector<std::string> sent;
        for (const auto& r : server.Requests())
            if (r.path != "/ping") sent.push_back(r.method + " " + r.path);
        return sent;
    }
    std::vector<LoopbackHttpServer::Recorded> Uploads() const {
        std::vector<LoopbackHttpServer::Recorded> uploads;
        for (const auto& r : server.Requests())
            if (r.method == "POST" && r.path == "/players/42") uploads.push_back(r);
        return uploads;
    }
    // Reads the row with SQL from the local database, so a test sees what was stored and not a
    // value held by the object that wrote it.
    static std::string Info(const std::string& key) {
        return Scalar(Local(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = ?", {key});
    }
    static std::string StateText(const std::string& id) {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {id});
    }
    // The configuration "connection" with the model sync's keys added to the fixture's server.
    void Configure(const json& keys) {
        // update adds the given keys to the fixture's defaults, or overrides them. The service
        // takes its sync type, loop length and upload switch from here during TryConnectToServer,
        // so call this before connecting.
        json connection{{"server", server.Url("/")}, {"requestTimeout", 5}};
        connection.update(keys);
        ConfigurationSource::Install(
            std::make_shared<zintar::testing::FixedConfigurationSource>(json{{"connection", connection}}));
    }
    // Steps frames of 0.1 s of game time until the condition holds (at most 30 real seconds).
    static bool Until(const std::function<bool()>& condition) {
        return zintar::testing::StepUntil(condition, {.frames = 0, .dt = 0.1f, .realSeconds = 30});
    }
    // Frames of game time with no condition: what the service does meanwhile.
    static void Play(float seconds) {
        // The short sleep gives the server's thread real time to answer between ticks. Play(1) is
        // about ten ticks. It suits checks that nothing happens, where there is no condition to
        // wait for.
        for (float t = 0; t < seconds; t += 0.1f) {
            engine::Engine::Instance().Tick(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Registering the same method and path again changes the reply for later requests. Several
    // tests use that to swap a reply in the middle of a flow.
    void ServeLogin() { server.On("POST", "/players/login", {200, kLogin}); }
    void ServeDownload(const json& reply) { server.On("GET", "/players/42", {200, reply.dump()}); }
    // The default reply is an empty object: a successful upload that brings no new stamp.
    void ServeUpload(const json& reply = json::object()) { server.On("POST", "/players/42", {200, reply.dump()}); }

    LoopbackHttpServer server;
    std::shared_ptr<GameDB> db;
    std::shared_ptr<ModelSyncStartSignal> started = std::make_shared<ModelSyncStartSignal>();
    std::shared_ptr<SyncStatesSignal> states = std::make_shared<SyncStatesSignal>();
    std::shared_ptr<SyncConfigsSignal> configs = std::make_shared<SyncConfigsSignal>();
    std::shared_ptr<SyncSharedStateSignal> shared = std::make_shared<SyncSharedStateSignal>();
    std::shared_ptr<ModelSyncCompletedSignal> completed = std::make_shared<ModelSyncCompletedSignal>();
    std::shared_ptr<ConnectionDisconnectedSignal> disconnected = std::make_shared<ConnectionDisconnectedSignal>();
    std::shared_ptr<ServerTime> clock = std::make_shared<ServerTime>();
    std::shared_ptr<ModelSyncService> service;
    int completions = 0;
    int starts = 0;
    std::vector<FlowDisconnectReason> reasons;
};

TEST_F(ModelSyncTest, ASwitchLogsInDownloadsAndUploadsOnceInThatOrder) {
    // Both rows are changed locally, but only progressState is in the download. It takes the
    // server's copy, so mapState alone is left to upload.
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":3})"));  // the server's copy wins
    ServeLogin();
    ServeDownload({{"lastStateUpdate", "S1"},
                   {"lastConfigUpdate", "2026-03-01T08:00:00Z"},
                   {"gameData", {{"rank_config", {{{"id", "R1"}}}}}},
                   {"playerData", {{"progressState", {{"maxLevel", 9}}}}}});
    ServeUpload({{"lastStateUpdate", "S2"}});
    std::vector<std::string> stateNames;
    states->AddListener([&](const NamesSignal::Names& names) { stateNames = names; });
    engine::LogCapture log;

    // LoggingIn is also the state of a service that has not started any flow, so it does not prove
    // that a login is under way.
    EXPECT_EQ(service->State(), State::LoggingIn);
    Switch("0");

    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /players/login", "GET /players/42", "POST /players/42"}));
    EXPECT_EQ(service->State(), State::Connected);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(service->IsTimeOut());
    EXPECT_EQ(ZRPreferences::GetValue("playerId", "none"), "42");
    EXPECT_EQ(db->LoadSyncInfo("token"), "secret-token-42");
    EXPECT_FALSE(log.Contains("secret-token-42"));
    // The login went out without a token; the later requests carry it.
    const auto requests = server.Requests();
    const auto login = std::find_if(requests.begin(), requests.end(), [](auto& r) { return r.path == "/players/login"; });
    EXPECT_EQ(login->Header("token"), "");
    EXPECT_EQ(Uploads().at(0).Header("token"), "secret-token-42");

    // The signal names the states that the download brought, not those that changed locally, so
    // mapState is absent.
    EXPECT_EQ(stateNames, (std::vector<std::string>{"progressState"}));
    EXPECT_EQ(json::parse(Uploads().at(0).body), (json{{"playerData", {{"mapState", {{"door", 2}}}}}}));
    EXPECT_EQ(StateText("progressState"), R"({"maxLevel":9})");
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Updated));
    // The download stored S1 first and the upload's reply replaced it with S2. Neither reply holds
    // a shared stamp, so that one is still at the reset value the switch gave it.
    EXPECT_EQ(Info("lastStateUpdate"), "S2");
    EXPECT_EQ(Info("lastSharedStateUpdate"), ModelSyncService::ResetTimeStamp);
    EXPECT_EQ(clock->GetLocalTime().Year(), 2026);
}

TEST_F(ModelSyncTest, AFullSyncIsOneUploadOfEveryPlayerState) {
    ServeLogin();
    // progressState has just come from the server and would not be sent by an ordinary upload.
    // Finding it in the body shows that runFullSync widened the flow's usual upload instead of
    // adding a second one.
    ServeDownload({{"playerData", {{"progressState", {{"maxLevel", 9}}}}}, {"runFullSync", true}});
    ServeUpload();
    Switch();
    ASSERT_EQ(Uploads().size(), 1u);
    const json body = json::parse(Uploads()[0].body);
    EXPECT_EQ(body["playerData"]["progressState"], (json{{"maxLevel", 9}}));
    EXPECT_GE(body["playerData"].size(), 1u);
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Updated));
}

TEST_F(ModelSyncTest, AFailedUploadPutsItsRowsBackAtOnce) {
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ServeLogin();
    ServeDownload(json::object());
    // A 500 is retried by the request layer, so one failed upload is seen three times by the
    // server. Only after that does the row go back to Outdated, ready for a later upload.
    server.On("POST", "/players/42", {500, "down"});
    Switch();
    EXPECT_EQ(Uploads().size(), 3u) << "the request layer's three sends";
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(service->State(), State::DisconnectedOnHold);
    EXPECT_EQ(service->DisconnectReason(), FlowDisconnectReason::ServerInternalError);
}

TEST_F(ModelSyncTest, ARowSavedWhileItsUploadIsOnItsWayWaitsForTheNextOne) {
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ASSERT_TRUE(db->UpdateState("rateUsState", R"({"asked":false})"));
    ServeLogin();
    ServeDownload(json::object());
    // A held reply stays in the server until Release, which leaves time to act while a request is
    // open.
    LoopbackHttpServer::Reply held{200, "{}"};
    held.held = true;
    server.On("POST", "/players/42", held);
    service->SwitchUserAndRestartFlow("0");
    // One held reply means that the upload has arrived, so its body was already built with door 2.
    // The save on the next line is therefore newer than what the server received.
    ASSERT_TRUE(Until([&] { return server.Held() == 1; }));
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":3})"));
    ServeUpload();
    server.Release();
    RunFlow();
    // The reply confirms both rows, but mapState was saved again in the meantime. Marking it
    // Updated would lose door 3, so only rateUsState is confirmed.
    EXPECT_EQ(StateSync("rateUsState"), static_cast<int>(SyncStatus::Updated));
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(StateText("mapState"), R"({"door":3})");
}

TEST_F(ModelSyncTest, ErrorsOfTheLoginSetTheStateAndReason) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
        FlowDisconnectReason reason;
    };
    // The rows cover two kinds of failure: an HTTP error status, and a 200 whose body holds an
    // error object or an unusable login. Code 17 and code 401 have reasons of their own, while the
    // remaining rows end as Undefined. The last two show that a login needs both a token and a
    // numeric id: the text "42" is refused.
    const Case cases[] = {
        {"401", {401, "no"}, FlowDisconnectReason::ExpiredToken},
        {"update the client", {200, R"({"error":{"code":17,"message":"u"}})"}, FlowDisconnectReason::ClientUpdateStarted},
        {"expired token object", {200, R"({"error":{"code":401},"token":"leak-me"})"}, FlowDisconnectReason::ExpiredToken},
        {"another error object", {200, R"({"error":{"code":500,"message":"boom"}})"}, FlowDisconnectReason::Undefined},
        {"404 keeps the reason", {404, "x"}, FlowDisconnectReason::Undefined},
        {"a login reply without a token", {200, R"({"playerId":42})"}, FlowDisconnectReason::Undefined},
        {"a login reply with a text id", {200, R"({"playerId":"42","token":"t"})"}, FlowDisconnectReason::Undefined},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service keeps the state and reason of the previous row from passing for this
        // one's. The signals are shared, so reasons has to be emptied as well.
        service = Make(db);
        reasons.clear();
        server.On("POST", "/players/login", c.reply);
        Switch("5");
        EXPECT_EQ(service->State(), State::DisconnectedOnHold);
        EXPECT_EQ(service->DisconnectReason(), c.reason);
        // A failure is announced exactly once.
        EXPECT_EQ(reasons, (std::vector<FlowDisconnectReason>{c.reason}));
        EXPECT_EQ(db->LoadSyncInfo("token"), "");
        // The switch stores the requested id and resets the stamps before the login is answered,
        // so both remain after a failure. The token stays empty, and nothing of the previous
        // player can be used with the new id.
        EXPECT_EQ(ZRPreferences::GetValue("playerId", "none"), "5");
        EXPECT_EQ(Info("lastStateUpdate"), ModelSyncService::ResetTimeStamp);
    }
    EXPECT_EQ(Sent().size(), std::size(cases)) << "no download after a failed login";
    EXPECT_FALSE(log.Contains("leak-me")) << "a token in a reply never reaches the log";
}

TEST_F(ModelSyncTest, AnUnknownPlayerStartsOverAsANewOneWithinTheFlow) {
    ServeLogin();
    server.On("GET", "/players/7",
              {200, R"({"error":{"code":500,"message":"User not foundPlayer not found"}})"});
    // The first login (as 7) answers 7; the second (as 0) answers 42.
    server.On("POST", "/players/login", {200, R"({"playerId":7,"token":"t7"})"});
    ServeDownload({{"lastStateUpdate", "new"}});
    ServeUpload();
    service->SwitchUserAndRestartFlow("7");
    // The login reply must be swapped after the first login and before the second. Two recorded
    // requests mean that the login and the download for player 7 have arrived, so the first login
    // has been served with id 7.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return Sent().size() >= 2; },
                                           {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    server.On("POST", "/players/login", {200, kLogin});
    RunFlow();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /players/login", "GET /players/7", "POST /players/login",
                                                "GET /players/42", "POST /players/42"}));
    // Starting over announces a second start, although the caller made only one switch.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(service->State(), State::Connected);
    EXPECT_EQ(Info("lastStateUpdate"), "new");
}

TEST_F(ModelSyncTest, ADownloadThatCannotBeHandledWritesNothingAndEndsTheFlow) {
    ServeLogin();
    // The first record is valid and the second has no id. R1 must still be missing afterwards,
    // which shows that the download is applied as a whole or not at all.
    ServeDownload({{"lastStateUpdate", "S1"}, {"gameData", {{"rank_config", {{{"id", "R1"}}, {{"noId", 1}}}}}}});
    ServeUpload();
    Switch();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /players/login", "GET /players/42"}));
    EXPECT_EQ(service->State(), State::DisconnectedOnHold);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM rank_config WHERE rank_config_id = 'R1'"), "0");
    // The stamp did not move to S1 either. If it had, the next download would ask only for changes
    // after data that was never stored.
    EXPECT_EQ(Info("lastStateUpdate"), ModelSyncService::ResetTimeStamp);
}

TEST_F(ModelSyncTest, AWaitThatGivesUpDropsTheLateReplies) {
    // Right after start-up nothing connects: the wait gives up after five seconds of game time.
    auto waitAlone = std::make_shared<engine::Routine>(service->WaitForState(State::Connected));
    // The lambda moves the routine out of the shared pointer, so it can be started only once.
    auto handle = RoutineFactory::Instance().StartRoutine([waitAlone] { return std::move(*waitAlone); });
    // 45 ticks of 0.1 s make 4.5 s, just short of the limit. The next step allows 20 more frames,
    // up to 6.5 s in all, so the five-second limit has to fall between the two checks.
    for (int i = 0; i < 45; ++i) engine::Engine::Instance().Tick(0.1f);
    EXPECT_FALSE(service->IsTimeOut());
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return handle.isDone(); }, {.frames = 20, .dt = 0.1f}));
    EXPECT_TRUE(service->IsTimeOut());
    // Giving up also fires the completed signal, so whoever waits for the start-up goes on without
    // a connection. IsTimeOut tells the two outcomes apart.
    EXPECT_EQ(completions, 1);

    // A switch clears it; a download slower than the next wait arrives after it gave up.
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ServeLogin();
    // The late reply carries both a new stamp and another mapState. In a switch the server's copy
    // would win, so door 2 at the end proves that the reply was dropped and not merely merged.
    LoopbackHttpServer::Reply late{200, json{{"lastStateUpdate", "late"}, {"playerData", {{"mapState", {{"door", 1}}}}}}.dump()};
    late.held = true;
    server.On("GET", "/players/42", late);
    service->SwitchUserAndRestartFlow("0");
    EXPECT_FALSE(service->IsTimeOut());
    ASSERT_TRUE(Until([&] { return server.Held() == 1; }));
    EXPECT_EQ(service->State(), State::GettingSync);
    auto wait = std::make_shared<engine::Routine>(service->WaitForState(State::Connected));
    RoutineFactory::Instance().StartRoutine([wait] { return std::move(*wait); });
    // The wait runs beside the flow and gives up while the download is still held. The reply is
    // released only afterwards, so it reaches a flow whose result is no longer wanted.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return service->IsTimeOut(); }, {.frames = 100, .dt = 0.1f}));
    server.Release();
    RunFlow();
    EXPECT_EQ(Info("lastStateUpdate"), ModelSyncService::ResetTimeStamp);
    EXPECT_EQ(StateText("mapState"), R"({"door":2})");
    EXPECT_EQ(Uploads().size(), 0u);
}

TEST_F(ModelSyncTest, ASecondSwitchCancelsTheRunningFlow) {
    LoopbackHttpServer::Reply heldLogin{200, kLogin};
    heldLogin.held = true;
    server.On("POST", "/players/login", heldLogin);
    ServeDownload({{"lastStateUpdate", "S1"}});
    ServeUpload();
    service->SwitchUserAndRestartFlow("1");
    // The first login has to be open at the server before the second switch, otherwise there would
    // be no running request to cancel.
    ASSERT_TRUE(Until([&] { return server.Held() == 1; }));
    ServeLogin();
    service->SwitchUserAndRestartFlow("2");
    // The reply to the first login is let go only now. Its player must not continue: two logins
    // are recorded, but only one download and one upload.
    server.Release();
    RunFlow();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /players/login", "POST /players/login", "GET /players/42",
                                                "POST /players/42"}));
    // Each switch announces a start, while the cancelled flow never announces its completion.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(service->State(), State::Connected);
}

TEST_F(ModelSyncTest, TheConfigUploadIsSentOnlyFromTheUploadSceneOfADevelopmentBuild) {
    server.On("POST", "/admin/gamedata/Level", {200, "{}"});
    server.On("POST", "/admin/gamedata/IAP", {200, "{}"});
    engine::SceneManager::AddScene("Main", [] {});
    engine::SceneManager::AddScene("ConfigUpload", [] {});
    // Runs one upload to its end. A refused upload also finishes its routine, so the same helper
    // serves both halves of the test, and only the log and the recorded requests show the
    // difference.
    auto run = [&](std::shared_ptr<const IConfigData> row) {
        auto routine = std::make_shared<engine::Routine>(service->UploadConfig(std::move(row)));
        auto handle = RoutineFactory::Instance().StartRoutine([routine] { return std::move(*routine); });
        ASSERT_TRUE(zintar::testing::StepUntil([&] { return handle.isDone(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 10}));
    };
    auto level = std::make_shared<LevelRow>();
    level->id = "L1";
    level->stars = 3;

    struct Refusal {
        const char* scene;
        engine::RuntimePlatform platform;
    };
    // Each row meets one condition and misses the other: the editor with the wrong scene, then the
    // right scene on a player platform.
    for (const Refusal& r : {Refusal{"Main", engine::RuntimePlatform::EditorLinux},
                             Refusal{"ConfigUpload", engine::RuntimePlatform::LinuxPlayer}}) {
        SCOPED_TRACE(r.scene);
        engine::Application::SetPlatform(r.platform);
        engine::BuildInfo::SetDebugBuild(false);
        ASSERT_TRUE(engine::SceneManager::LoadScene(r.scene));
        engine::Engine::Instance().Tick(0.1f);
        engine::LogCapture log;
        run(level);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "allowed only in the editor's upload scene"));
    }
    // The refusal happens before anything is sent, so the server has seen neither row.
    EXPECT_TRUE(Sent().empty());

    engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
    engine::BuildInfo::SetDebugBuild(std::nullopt);
    ASSERT_TRUE(engine::SceneManager::LoadScene("ConfigUpload"));
    engine::Engine::Instance().Tick(0.1f);
    run(level);
    // This record takes the other route: iap_config goes to its own end point, and without blob
    // the record is sent as it is.
    auto iap = std::make_shared<LevelRow>();
    iap->id = "coins";
    iap->table = "iap_config";
    iap->blob = false;
    run(iap);
    const auto requests = server.Requests();
    ASSERT_EQ(Sent(), (std::vector<std::string>{"POST /admin/gamedata/Level", "POST /admin/gamedata/IAP"}));
    for (const auto& r : requests) {
        if (r.path == "/admin/gamedata/Level") {
            // A blob record is wrapped as an id and the Base64 of its JSON text. The comparison is
            // on the encoded text, so key order and spacing of the inner JSON count. Either way
            // the body is an array, even for one record.
            EXPECT_EQ(json::parse(r.body),
                      (json::array({{{"data", Base64Encode(R"({"id":"L1","stars":3})")}, {"id", "L1"}}})));
        }
        if (r.path == "/admin/gamedata/IAP") {
            EXPECT_EQ(json::parse(r.body), (json::array({{{"id", "coins"}, {"stars", 0}}})));
        }
    }
}

TEST_F(ModelSyncTest, TheSyncServiceFaceKeepsMaxProgressAndOnlyWarnsOnSyncData) {
    // The values fall on purpose: the last report is kept, not the highest one.
    for (int level : {12, 3, 0}) {
        service->ReportMaxProgress(level);
        EXPECT_EQ(service->GetMaxProgress(), level);
    }
    // The value is stored as text. One that is not a number reads as 0 instead of raising an
    // error.
    ASSERT_TRUE(db->SaveSyncInfo("maxProgress", "x1"));
    EXPECT_EQ(service->GetMaxProgress(), 0);
    engine::LogCapture log;
    // The service was never connected, so its sync type is still the default, Continuous. In that
    // mode the loop decides when to upload, and the call must not start a flow.
    service->SyncData();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning,
                             "SyncData will only work when syncType is OnDemand, sync type is now Continuous"));
    EXPECT_FALSE(service->FlowRunning());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ModelSyncTest, AServerTimeSetsTheClockAndAnUnreadableOneKeepsIt) {
    server.On("GET", "/serverTime", {200, R"({"serverTime":"2031-05-06T07:08:09Z"})"});
    service->GetServerTime();
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return clock->GetLocalTime().Year() == 2031; },
                                           {.frames = 0, .dt = 0.1f, .realSeconds = 10}));
    server.On("GET", "/serverTime", {200, R"({"serverTime":"yesterday"})"});
    engine::LogCapture log;
    service->GetServerTime();
    // The clock is expected to stay as it is, so there is no change to wait for. The test waits
    // for the reply's text in the log instead.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return log.Contains("yesterday"); },
                                           {.frames = 0, .dt = 0.1f, .realSeconds = 10}));
    EXPECT_EQ(clock->GetLocalTime().Year(), 2031);
    // Asking for the time works outside the login flow and leaves its state alone.
    EXPECT_EQ(service->State(), State::LoggingIn);
}

// ---------------------------------------------------------------- the start-up's connect step

TEST_F(ModelSyncTest, TheConnectStepReadsItsSyncTypeLoopLengthAndUploadSwitch) {
    using Type = ModelSyncService::SyncType;
    struct Case {
        const char* name;
        json keys;
        Type type;
        float loopLength;
        bool syncEnabled;
        const char* logged;  // an error or warning line, or ""
    };
    // A missing type and a wrong one end differently: with no key the type stays Continuous, while
    // an unreadable value falls back to OnDemand and is logged. Names match in any letter case. An
    // unusable loop length or upload switch keeps its default, 5 seconds or on, so the text
    // "false" does not switch uploads off.
    const Case cases[] = {
        {"nothing configured", json::object(), Type::Continuous, 5, true, ""},
        {"a name in another case", {{"syncType", "onDEMAND"}}, Type::OnDemand, 5, true, ""},
        {"off", {{"syncType", "off"}, {"syncLoopLength", 2}}, Type::Off, 2, true, ""},
        {"not a sync type", {{"syncType", "Sometimes"}}, Type::OnDemand, 5, true,
         "Wrong configuraton in connection config file, the syncType key is not of the type SyncType \n Message "
         "received:Sometimes"},
        {"a number for the type", {{"syncType", 2}}, Type::OnDemand, 5, true,
         "the syncType key is not of the type SyncType \n Message received:2"},
        {"an empty name", {{"syncType", ""}}, Type::OnDemand, 5, true, "Message received:"},
        {"a loop length that is no number of seconds", {{"syncType", "Off"}, {"syncLoopLength", -3}}, Type::Off, 5,
         true, "syncLoopLength -3 is not a number of seconds"},
        {"uploads switched off", {{"syncType", "Off"}, {"syncEnabled", false}}, Type::Off, 5, false, ""},
        {"a text for the upload switch", {{"syncType", "Off"}, {"syncEnabled", "false"}}, Type::Off, 5, true,
         "syncEnabled \"false\" is not true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service = Make(db);
        Configure(c.keys);
        // The login is refused so that each row is about the settings alone and no row goes on to
        // a download.
        server.On("POST", "/players/login", {401, "no"});
        engine::LogCapture log;
        auto done = service->TryConnectToServer();
        // These are read before any frame is stepped, so the settings must be in place by the time
        // the call returns.
        EXPECT_EQ(service->syncType, c.type);
        EXPECT_FLOAT_EQ(service->syncLoopLength, c.loopLength);
        EXPECT_EQ(service->SyncEnabled(), c.syncEnabled);
        if (*c.logged) { EXPECT_TRUE(log.Contains(c.logged)) << c.logged; }
        // Off completes at once; the others once a download is applied or the wait gives up.
        EXPECT_EQ(done.IsResolved(), c.type == Type::Off);
        if (c.type != Type::Off) {
            // A refused login does not leave the caller hanging: the promise still resolves, here
            // without a connection.
            EXPECT_TRUE(Until([&] { return done.IsResolved(); }));
            // Replace the service's running work before the next case.
            service->SwitchUserAndRestartFlow("0");
            RunFlow();
        }
    }
}

TEST_F(ModelSyncTest, TheConnectStepOnlyCompletesInTheUploadSceneAndWithTheEditorsSwitchOff) {
    Configure({{"syncType", "OnDemand"}});
    ServeLogin();
    engine::SceneManager::AddScene("ConfigUpload", [] {});
    engine::SceneManager::AddScene("Main", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("ConfigUpload"));
    engine::Engine::Instance().Tick(0.1f);
    // Resolving at once lets the start-up go on without a connection. The configuration asks for
    // OnDemand, so a sync type that is still Continuous later shows that the call returned before
    // reading it.
    auto inUploadScene = service->TryConnectToServer();
    EXPECT_TRUE(inUploadScene.IsResolved());

    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    engine::Engine::Instance().Tick(0.1f);
    engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
    WelkSettingsData::Instance().IsConnectionEnabled(false);
    auto switchedOff = service->TryConnectToServer();
    EXPECT_TRUE(switchedOff.IsResolved());
    // A second of game time gives a flow started by mistake the chance to send its login before
    // the check.
    Play(1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(service->syncType, ModelSyncService::SyncType::Continuous) << "neither read the configuration";
    EXPECT_FALSE(service->FlowRunning());

    // Outside the editor the switch does not count.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    ServeDownload(json::object());
    auto connected = service->TryConnectToServer();
    EXPECT_TRUE(Until([&] { return connected.IsResolved(); }));
    EXPECT_EQ(service->State(), State::Connected);
    // The settings are a singleton, so the switch turned off above would otherwise stay off for
    // later tests.
    WelkSettingsData::ResetForTests();
}

TEST_F(ModelSyncTest, OnDemandConnectsWithAnUploadOfWhatTheDeviceKeptAndThenUploadsOnEachSyncData) {
    Configure({{"syncType", "OnDemand"}});
    // Connecting at start-up treats a locally changed row differently from a player switch: here
    // the device's door 2 stays and is uploaded, while after a switch the server's copy wins.
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ServeLogin();
    // The server's older copy of the row the device changed does not overwrite it.
    ServeDownload({{"lastStateUpdate", "S1"}, {"playerData", {{"mapState", {{"door", 1}}}}}});
    ServeUpload({{"lastStateUpdate", "S2"}});
    auto done = service->TryConnectToServer();
    EXPECT_TRUE(done.IsPending());
    // A second call while connecting starts nothing of its own.
    auto again = service->TryConnectToServer();
    RunFlow();
    EXPECT_TRUE(done.IsResolved());
    EXPECT_TRUE(again.IsResolved());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /players/login", "GET /players/42", "POST /players/42"}));
    EXPECT_EQ(service->State(), State::Connected);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(service->IsTimeOut());
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(json::parse(Uploads()[0].body), (json{{"playerData", {{"mapState", {{"door", 2}}}}}}));
    EXPECT_EQ(json::parse(StateText("mapState")), (json{{"door", 2}}));
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Updated));
    EXPECT_EQ(Info("lastStateUpdate"), "S2");

    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":3})"));
    service->SyncData();
    RunFlow();
    ASSERT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(json::parse(Uploads()[1].body), (json{{"playerData", {{"mapState", {{"door", 3}}}}}}));
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Updated));
    // Three requests connected the service and SyncData added one upload, which makes four.
    EXPECT_EQ(Sent().size(), 4u) << "a connected service uploads without logging in again";
}

TEST_F(ModelSyncTest, OnDemandWithUploadsSwitchedOffRefusesSyncData) {
    // The switch stops uploads only. Login and download still run, so the service reaches
    // Connected.
    Configure({{"syncType", "OnDemand"}, {"syncEnabled", false}});
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ServeLogin();
    ServeDownload(json::object());
    // Uploads would be answered if they came, so an unwanted one would be recorded and would mark
    // the row as Updated. Neither happens, not even for the upload that normally belongs to
    // connecting.
    ServeUpload();
    service->TryConnectToServer();
    RunFlow();
    ASSERT_EQ(service->State(), State::Connected);
    engine::LogCapture log;
    service->SyncData();
    Play(1);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "DataSync is disabled, will not attempt to sync player state"));
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
}

TEST_F(ModelSyncTest, TheContinuousLoopUploadsEveryLoopLengthAndHoldsAfterAnError) {
    // No sync type is given, so the default, Continuous, applies with a round every two seconds.
    Configure({{"syncLoopLength", 2}});
    ServeLogin();
    ServeDownload(json::object());
    ServeUpload();
    auto done = service->TryConnectToServer();
    // The loop does not end, so the test waits for the state. RunFlow would run into its time
    // limit here.
    ASSERT_TRUE(Until([&] { return service->State() == State::Connected; }));
    EXPECT_TRUE(done.IsResolved());
    EXPECT_TRUE(Uploads().empty()) << "the first upload waits one loop length";
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":2})"));
    ASSERT_TRUE(Until([&] { return Uploads().size() == 1; }));
    // The second change is made as soon as the first upload has reached the server, perhaps before
    // its reply is handled. The row must still go out with the next round.
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":3})"));
    ASSERT_TRUE(Until([&] { return Uploads().size() == 2; }));
    EXPECT_EQ(json::parse(Uploads()[0].body)["playerData"]["mapState"], (json{{"door", 2}}));
    EXPECT_EQ(json::parse(Uploads()[1].body)["playerData"]["mapState"], (json{{"door", 3}}));
    // The second upload is recorded before its reply is handled, so the status needs some more
    // frames.
    EXPECT_TRUE(Until([&] { return StateSync("mapState") == static_cast<int>(SyncStatus::Updated); }));

    // A failed upload: the loop holds, and sends nothing more however long the game runs.
    server.On("POST", "/players/42", {500, "down"});
    // No row is changed before this failure. The loop's next round reaches the server by itself
    // and meets the 500.
    ASSERT_TRUE(Until([&] { return service->State() == State::DisconnectedOnHold; }));
    // Counted only once the loop is on hold, when the repeated sends of the failed upload are
    // over. The ten seconds that follow are five loop lengths, enough for a loop that had not
    // stopped to show itself.
    const std::size_t sent = Sent().size();
    Play(10);
    EXPECT_EQ(Sent().size(), sent);
    EXPECT_TRUE(service->FlowRunning()) << "the loop waits on hold";
    EXPECT_EQ(service->DisconnectReason(), FlowDisconnectReason::ServerInternalError);

    // A player switch replaces the loop with its one flow.
    server.On("POST", "/players/42", {200, "{}"});
    service->SwitchUserAndRestartFlow("0");
    RunFlow();
    const std::size_t afterSwitch = Sent().size();
    // Five seconds cover more than two loop lengths, so a loop that survived the switch would have
    // sent again.
    Play(5);
    EXPECT_EQ(Sent().size(), afterSwitch);
}

TEST_F(ModelSyncTest, TheContinuousLoopNeverHammersTheServer) {
    // A server that forgets every player it makes: two logins, then the loop holds.
    server.On("POST", "/players/login", {200, kLogin});
    server.On("GET", "/players/42", {200, R"({"error":{"code":500,"message":"User not foundPlayer not found"}})"});
    Configure(json::object());
    service->TryConnectToServer();
    ASSERT_TRUE(Until([&] { return service->State() == State::DisconnectedOnHold; }));
    // Eight seconds exceed the default loop length of five, so the next round would have come due
    // if the loop were not on hold.
    Play(8);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /players/login", "GET /players/42", "POST /players/login",
                                                "GET /players/42"}));

    // A login slower than the wait: the wait gives up, the late reply is dropped and nothing is sent again.
    service = Make(db);
    // The server keeps its record from the first half of the test, so later requests are counted
    // from this point.
    const std::size_t before = Sent().size();
    const auto sentSince = [&] {
        const auto all = Sent();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    LoopbackHttpServer::Reply late{200, kLogin};
    late.held = true;
    server.On("POST", "/players/login", late);
    ServeDownload(json::object());
    // A short loop makes the check stricter: while the login is held, several rounds come due, and
    // none may send a second login.
    Configure({{"syncLoopLength", 1}});
    auto done = service->TryConnectToServer();
    ASSERT_TRUE(Until([&] { return server.Held() == 1; }));
    // 100 frames are ten seconds of game time, twice the five-second wait, so the promise has to
    // resolve while the login is still unanswered.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return done.IsResolved(); }, {.frames = 100, .dt = 0.1f}));
    EXPECT_TRUE(service->IsTimeOut());
    EXPECT_EQ(sentSince(), (std::vector<std::string>{"POST /players/login"}));
    server.Release();
    // With nothing held any more, the late reply has left the server. The frames that follow let
    // the service receive it and decide.
    ASSERT_TRUE(Until([&] { return server.Held() == 0; }));
    Play(5);
    EXPECT_EQ(sentSince(), (std::vector<std::string>{"POST /players/login"}));
    // The dropped reply changes nothing: the state neither moves on to the download nor turns into
    // an error.
    EXPECT_EQ(service->State(), State::LoggingIn);
}

}  // namespace
}  // namespace Zintar::testing
