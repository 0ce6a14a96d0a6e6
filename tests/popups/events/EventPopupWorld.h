/*
 * Runs the event popups against a real client stack and a real server process on this machine,
 * with the database file and the server as the two places a test prepares. The constructor starts
 * the server, opens the database, logs a player in and stores the identity, but builds no models.
 * A test then adds rows with Row or the join helpers and calls Start, which loads the models,
 * wires the service over them and binds what popups inject; popups are opened after that. Answer
 * and Refuse can replace an endpoint's reply at any point, and FramesUntil waits for replies that
 * arrive from other threads.
 */
#pragma once
// The event popups' world: the meta-game popups' world (real popup manager,
// animator, map relay, sound and back button) with a started game database,
// the event models and the real event service over it, a game clock and a
// reachability state set by hand, and the local game server on loopback, on
// which this device's player is logged in. Other players can join the event
// on the server with their own scores.
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "../../server/connection/ConnectionFixture.h"
#include "../frame/MetaPopupWorld.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "contracts/levelflow/LevelLoader.h"
#include "data/db/GameDB.h"
#include "data/db/Sqlite.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/records/EventModeGlobalVars.h"
#include "economy/items/ItemServices.h"
#include "foundation/logging/IConfigurationSource.h"
#include "game-server/server/GameServer.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/TextFormat.h"
#include "popups/frame/PopupFrame.h"
#include "server/connection/ConnectionHandler.h"
#include "server/images/RemoteImageService.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ClockSource.h"
#include "social/events/EventSystemService.h"

namespace Zintar::testing {

using nlohmann::json;
using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using zintar::gameserver::GameServer;
using zintar::gameserver::GameServerOptions;

// A loader that records the level scene switches instead of loading scenes.
class RecordingLoader final : public LevelLoaderBase {
public:
    // Counts switches to the level scene; switches to other targets are accepted but not counted.
    int levelLoads = 0;

protected:
    bool SwitchTo(Switch target) override {
        if (target == Switch::Level) ++levelLoads;
        // Reports success, so the calling code carries on as if the scene had been switched.
        return true;
    }
};

// The models and the service are null until Start has run, so a test that uses them has to call it
// first.
struct EventPopupWorld : MetaPopupWorld {
    // The clock's "now": 2027-01-10 12:00:00 local.
    static Data::DateTime At(int day, int hour, int minute = 0, int second = 0) {
        // Year and month are fixed, so tests move through January 2027 by day and time alone.
        return Data::DateTime(2027, 1, day, hour, minute, second);
    }

    EventPopupWorld() {
        // These variables are global and outlive a single test, so they are reset both here and in
        // the destructor.
        EventModeGlobalVars::ResetForTests();
        probe.On("GET", "/ping", ::zintar::testing::LoopbackHttpServer::Reply{200, "pong"});
        // Reachability is checked against the local probe, so the result does not depend on the
        // machine's network.
        NetworkCheck::SetNetworkCheckUrl(probe.Url("/ping"));
        GameServerOptions options;
        options.databasePath = (folder.path() / "server.db").string();
        options.journalBytes = 16 << 20;  // the test reads the journal
        server = std::make_unique<GameServer>(options);
        server->Start();
        // Installed after the server has started, because the address the client connects to is
        // taken from the running server.
        ConfigurationSource::Install(std::make_shared<::zintar::testing::FixedConfiguration>(
            json{{"connection", {{"server", server->BaseUrl()}, {"requestTimeout", 2.0}}}}));
        // Has to come before the Exec calls below, which work on the tables of this database.
        EXPECT_TRUE(db->InitDB());
        clock = std::make_shared<ManualClockSource>(At(10, 12));
        serverTime->SetClockSource(clock);
        // Sets the state to online directly, without waiting for a probe to finish.
        network->OnProbeResult(true);
        // Emptied so that the only events and entries are the ones a test adds.
        for (const char* table : {"event_config", "event_state"}) Exec(std::string("DELETE FROM ") + table);

        const std::string url = server->BaseUrl();
        client = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
        // Paths are sent exactly as written, so player names and ids passed to Join must already
        // be fit for a URL, without spaces for instance.
        client->set_url_encode(false);
        const auto me = Login();
        playerId = std::to_string(me.first);
        // The identity is kept in three places: the id in the preferences, the token in the sync
        // info, and id and name in the social state. They must agree on the player the server
        // knows, and they are written before Start loads the models.
        ZRPreferences::SetValue("playerId", playerId);
        EXPECT_TRUE(db->SaveSyncInfo("token", me.second));
        // An UPDATE changes only a row that is already there, so this relies on InitDB having
        // created the socialState row. The id is stored as a JSON string, not as a number.
        Exec(R"(UPDATE state SET state_data = '{"playerId":")" + playerId +
             R"(","playerName":"Me"}' WHERE state_id = 'socialState')");
        loader.MakeCurrent();
        images->routineRunner = std::make_shared<::zintar::testing::TestRoutineRunner>();
    }
    ~EventPopupWorld() override {
        // The client goes before the server it talks to. The calls after that undo state held
        // outside this object, which would otherwise carry over into the next test.
        service.reset();
        client.reset();
        server.reset();
        NetworkCheck::ResetForTests();
        ConnectionHandler::SetServerOverride(std::nullopt);
        ConfigurationSource::ResetForTests();
        EventModeGlobalVars::ResetForTests();
    }

    // --- The database -----------------------------------------------------
    static std::filesystem::path DbFile() { return engine::Application::persistentDataPath() / "DB" / "game.db"; }
    static void Exec(const std::string& sql) {
        // Opens its own connection to the database file instead of going through GameDB, so models
        // that are already loaded are not told of the change.
        SqliteConnection connection(DbFile(), SqliteConnection::Mode::ReadWrite, 1000);
        SqliteStatement statement(connection, sql);
        statement.Step();
    }
    static void Row(const std::string& table, const json& row) {
        SqliteConnection connection(DbFile(), SqliteConnection::Mode::ReadWrite, 1000);
        // The INSERT names no columns, so the number of values must match the table: two for names
        // ending in "_config", three for the others, such as event_state.
        const std::string values = table.ends_with("_config") ? " VALUES (?, ?)" : " VALUES (?, ?, 3)";
        SqliteStatement statement(connection, "INSERT INTO " + QuoteIdentifier(table) + values);
        // The id is stored twice, in its own column and inside the JSON text. A row without an id
        // gets an empty one in the column.
        statement.BindAll({row.value("id", std::string()), row.dump()});
        statement.Step();
    }
    static std::string Text(const Data::DateTime& time) {
        // Pads each part to a fixed width and adds no time zone: At(9, 0) becomes
        // "2027-01-09T00:00:00".
        return engine::TextFormat::Format("{0:0000}-{1:00}-{2:00}T{3:00}:{4:00}:{5:00}", time.Year(), time.Month(),
                                          time.Day(), time.Hour(), time.Minute(), time.Second());
    }
    // An event open from day 9 to day 12 of the clock's month (two days left), with `more`.
    static json Event(const std::string& id, json more = json::object()) {
        // The id and the start time replace whatever `more` holds under those keys, while an end
        // time given in `more` is kept. The default end, day 12 at 12:00, is exactly two days
        // after the clock's day 10 at 12:00.
        more["id"] = id;
        more["startTime"] = Text(At(9, 0));
        if (!more.contains("endTime")) more["endTime"] = Text(At(12, 12));
        return more;
    }
    // Two different numbers go under the key "value": `value` in the outer object and `amount`
    // inside the prize. Both are ints, so the compiler does not notice when they are swapped.
    static json Prize(int value, int type, const std::string& key, int amount) {
        return {{"value", value}, {"prize", {{"type", type}, {"key", key}, {"value", amount}}}};
    }
    // The id is the event's, not the player's; the entry belongs to this device's player and is
    // not yet concluded.
    static json Entry(const std::string& id, int score, int bucket = 1) {
        return {{"id", id}, {"score", score}, {"progressionIndex", 0}, {"playerName", "Me"}, {"bucket", bucket},
                {"isConcluded", false}};
    }

    // --- The server ---------------------------------------------------------
    static httplib::Headers Headers(const std::string& token) {
        httplib::Headers headers{{"clientVersion", "1.0"}, {"clientConfigVersion", "1.0"}};
        // A login has no token yet, so the header is left out instead of being sent empty.
        if (!token.empty()) headers.emplace("token", token);
        return headers;
    }
    // Logs in with player id 0 and returns the id and token the server assigned. It uses EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    std::pair<long long, std::string> Login() {
        auto reply = client->Post("/players/login?playerId=0&platform=Android", Headers(""), " ", "application/json");
        EXPECT_TRUE(reply && reply->status == 200);
        const auto body = json::parse(reply->body);
        return {body.at("playerId").get<long long>(), body.at("token").get<std::string>()};
    }
    // Registers the player of (id, token) on the server in the event with this score.
    void Join(const std::string& eventId, long long id, const std::string& token, const std::string& name, int score) {
        const std::string player = std::to_string(id);
        auto reg = client->Post(("/events/" + eventId + "/players/" + player + "?playerName=" + name).c_str(),
                                Headers(token), " ", "application/json");
        ASSERT_TRUE(reg && reg->status == 200);
        // Starts from the row the server returned at registration and changes only the score, so
        // the uploaded entry keeps the server's other fields.
        json row = json::parse(reg->body);
        row["score"] = score;
        // Registration takes no score, so the score follows as a state upload, the way a client
        // sends its own event entries.
        const json upload = {{"playerData", json::object()}, {"listStateData", {{"event_state", {row}}}}};
        auto up = client->Post(("/players/" + player + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=0").c_str(),
                               Headers(token), upload.dump(), "application/json");
        ASSERT_TRUE(up && up->status == 200) << (up ? up->body : "");
    }
    void Rival(const std::string& eventId, const std::string& name, int score) {
        // A login of its own for each rival, so the rivals are separate players. Nothing is stored
        // in the local database.
        const auto [id, token] = Login();
        Join(eventId, id, token, name, score);
    }
    // This device's player joins on the server with the score, and the row is stored here.
    void JoinAsMe(const std::string& eventId, int score) {
        // Uses the id and token saved by the constructor, so the server sees the same player as
        // the client under test.
        Join(eventId, std::stoll(playerId), db->LoadSyncInfo("token"), "Me", score);
        // The local row gives the state model this entry at the next Start, so call this before
        // Start.
        Row("event_state", Entry(eventId, score));
    }
    // The endpoint answers with this body (status 200) from now on.
    void Answer(Endpoint endpoint, const json& body) {
        Fault fault;
        fault.body = body.dump();
        server->SetFault(endpoint, fault);
    }
    // The body is not JSON, so a caller cannot mistake it for an answer; the status is 500 unless
    // the test names another, such as 401.
    void Refuse(Endpoint endpoint, int status = 500) {
        Fault fault;
        fault.status = status;
        fault.body = "refused";
        server->SetFault(endpoint, fault);
    }

    // --- The service and the context ----------------------------------------
    // Models loaded now, the service over them, and everything the popups inject bound.
    void Start() {
        configModel = std::make_shared<EventConfigModel>(db, configsSignal);
        configModel->Init();
        stateModel = std::make_shared<EventStateModel>(db, sharedSignal);
        // Set before Init, so that the signal is in place while the model loads its entries.
        stateModel->eventConcludedSignal = std::make_shared<EventConcludedSignal>();
        stateModel->Init();
        socialState = std::make_shared<SocialStateModel>(db, statesSignal);
        socialState->Init();
        parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        service = std::make_shared<EventSystemService>();
        service->serverTime = serverTime;
        service->eventConfigModel = configModel;
        service->eventStateModel = stateModel;
        service->modelSyncService = modelSync;
        service->networkCheck = network;
        service->gameDB = db;
        service->syncSharedStateSignal = sharedSignal;
        service->playerInfoService = std::make_shared<PlayerInfoService>();
        // The factory is a member of this object, so the pointer gets a deleter that does nothing;
        // an ordinary one would delete memory that was not allocated on its own.
        service->routineFactory = std::shared_ptr<IRoutineFactory>(&factory, [](IRoutineFactory*) {});
        service->eventEndedSignal = std::make_shared<EventEndedSignal>();
        service->socialStateModel = socialState;
        // Comes last, once every dependency above has been assigned.
        service->Init();
        match->matchStartSignal = Signal<MatchStartSignal>();

        auto& b = context.injectionBinder();
        // A second start (after rows were added) replaces the first one's models.
        b.Unbind<EventSystemService>();
        b.Unbind<EventConfigModel>();
        b.Unbind<SocialStateModel>();
        b.Unbind<GeneralParameterConfigModel>();
        b.Bind<EventSystemService>().ToValue(service);
        b.Bind<EventConfigModel>().ToValue(configModel);
        b.Bind<SocialStateModel>().ToValue(socialState);
        b.Bind<GeneralParameterConfigModel>().ToValue(parameters);
        // These four are not rebuilt by Start, so the first bindings stay valid. NetworkCheck
        // stands for the group: if it is bound, the other three are too.
        if (!b.HasBinding<NetworkCheck>()) {
            b.Bind<NetworkCheck>().ToValue(network);
            b.Bind<RemoteImageService>().ToValue(images);
            b.Bind<ItemServices>().ToValue(std::make_shared<ItemServices>());
            b.Bind<MatchStateModel>().ToValue(match);
        }
        BindSignals<CurrentEventPopupModalStarted, EventLeaderboardPopupModalStarted, EventEnterNamePopupModalStarted,
                    EventAvailableEventsPopupModalStarted, EventNoEventsPopupModalStarted,
                    EventNotConnectedPopupModalStarted>();
    }

    // The popup's in animation has played (its animator rests in the shown state).
    static bool AnimatedIn(const std::shared_ptr<AppModalHandle<>>& h) {
        // A missing handle, view or animator gives false, so a check on a popup that has closed
        // fails instead of crashing.
        auto* animator = h && h->View() ? h->View()->GetComponent<engine::Animator>() : nullptr;
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Shown");
    }
    void GoOffline() {
        // Both the address and the current state change: with the old address, the next probe
        // would reach the working server and report online again.
        NetworkCheck::SetNetworkCheckUrl(deadProbe.Url("/ping"));
        network->OnProbeResult(false);
    }
    // Steps frames until the condition holds (the server answers on its own threads).
    static bool FramesUntil(const std::function<bool()>& done) {
        // The limit is real time, not a number of frames, because frames here can run far faster
        // than the server answers.
        return ::zintar::testing::StepUntil(done, {.frames = 0, .dt = kFrame, .realSeconds = 20});
    }

    ::zintar::testing::LoopbackHttpServer probe;
    ::zintar::testing::RawHttpServer deadProbe{""};
    ::zintar::testing::TempDir folder{"zintar-event-popups"};
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string playerId;
    RecordingLoader loader;

    // The database, the signals and the services below are created once and shared by every Start;
    // only the models and the event service are made anew.
    std::shared_ptr<GameDB> db = std::make_shared<GameDB>();
    std::shared_ptr<SyncConfigsSignal> configsSignal = std::make_shared<SyncConfigsSignal>();
    std::shared_ptr<SyncSharedStateSignal> sharedSignal = std::make_shared<SyncSharedStateSignal>();
    std::shared_ptr<SyncStatesSignal> statesSignal = std::make_shared<SyncStatesSignal>();
    std::shared_ptr<ManualClockSource> clock;
    std::shared_ptr<ServerTime> serverTime = std::make_shared<ServerTime>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<ModelSyncService> modelSync = std::make_shared<ModelSyncService>();
    std::shared_ptr<RemoteImageService> images = std::make_shared<RemoteImageService>();
    std::shared_ptr<MatchStateModel> match = std::make_shared<MatchStateModel>();
    ::zintar::testing::HostRoutineFactory factory;
    // Replaced at each Start, so a pointer copied before a second Start still refers to the older
    // model.
    std::shared_ptr<EventConfigModel> configModel;
    std::shared_ptr<EventStateModel> stateModel;
    std::shared_ptr<SocialStateModel> socialState;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
    std::shared_ptr<EventSystemService> service;
};

}  // namespace Zintar::testing
