/*
 * Gives event tests a world in which time, reachability and stored rows change only when a test
 * says so. SetUp prepares the database, puts the hand-set clock under the server time and empties
 * the two event tables. A test then writes rows with Row and calls Start, which builds fresh
 * models and a fresh service from them. The helpers write straight to the database file, so a row
 * added after Start needs another Start before the tests rely on it.
 */
#pragma once
// A started game database, the event models over it, a game clock set by
// hand, a reachability state set by hand and the event service on them; the
// request layer points at a local game server when a test starts one.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../../server/connection/ConnectionFixture.h"
#include "data/db/GameDB.h"
#include "data/db/Sqlite.h"
#include "platform/engine/Application.h"
#include "platform/engine/TextFormat.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ClockSource.h"
#include "social/events/EventSystemService.h"

namespace Zintar::testing {

using nlohmann::json;

class EventWorld : public ::zintar::testing::ConnectionTest {
protected:
    // The clock starts at 2027-01-10 12:00:00 local (offset 0).
    static Data::DateTime At(int day, int hour, int minute = 0, int second = 0) {
        return Data::DateTime(2027, 1, day, hour, minute, second);
    }

    void SetUp() override {
        ConnectionTest::SetUp();
        ASSERT_TRUE(db->InitDB());
        clock = std::make_shared<ManualClockSource>(At(10, 12));
        serverTime->SetClockSource(clock);
        network->OnProbeResult(true);
        for (const char* table : {"event_config", "event_state"})
            Exec(std::string("DELETE FROM ") + table);
    }
    void TearDown() override {
        // The service goes before the base fixture is taken down, since it points at the factory
        // member without owning it.
        service.reset();
        ConnectionTest::TearDown();
    }

    static std::filesystem::path DbFile() { return engine::Application::persistentDataPath() / "DB" / "game.db"; }
    static void Exec(const std::string& sql) {
        SqliteConnection connection(DbFile(), SqliteConnection::Mode::ReadWrite, 1000);
        SqliteStatement statement(connection, sql);
        statement.Step();
    }
    static std::string Scalar(const std::string& sql) {
        SqliteConnection connection(DbFile(), SqliteConnection::Mode::ReadOnly, 1000);
        SqliteStatement statement(connection, sql);
        // A query without a row gives an empty string, the same as a row whose first column is
        // empty.
        return statement.Step() ? statement.ColumnText(0) : std::string();
    }
    static void Row(const std::string& table, const json& row) {
        SqliteConnection connection(DbFile(), SqliteConnection::Mode::ReadWrite, 1000);
        // The table name picks the number of columns: event_config takes the id and the JSON,
        // while event_state takes a third value fixed at 3.
        const std::string values = table.ends_with("_config") ? " VALUES (?, ?)" : " VALUES (?, ?, 3)";
        SqliteStatement statement(connection, "INSERT INTO " + QuoteIdentifier(table) + values);
        // The id is stored twice, in its own column and inside the JSON text; a row without an id
        // gets an empty one.
        statement.BindAll({row.value("id", std::string()), row.dump()});
        statement.Step();
    }
    static std::string Text(const Data::DateTime& time) {
        // Zero-padded, with no offset at the end: At(9, 0) becomes 2027-01-09T00:00:00.
        return engine::TextFormat::Format("{0:0000}-{1:00}-{2:00}T{3:00}:{4:00}:{5:00}", time.Year(), time.Month(),
                                          time.Day(), time.Hour(), time.Minute(), time.Second());
    }
    static json Event(const std::string& id, const Data::DateTime& start, const Data::DateTime& end,
                      json more = json::object()) {
        // The extra fields go in first, so an id or time among them is overwritten by the
        // arguments.
        more["id"] = id;
        more["startTime"] = Text(start);
        more["endTime"] = Text(end);
        return more;
    }
    static json Entry(const std::string& id, int score = 0, int bucket = 1, bool concluded = false) {
        return {{"id", id}, {"score", score}, {"progressionIndex", 0}, {"playerName", "Me"}, {"bucket", bucket},
                {"isConcluded", concluded}};
    }

    // Models loaded now and a service set up over them.
    void Start() {
        configModel = std::make_shared<EventConfigModel>(db, configsSignal);
        configModel->Init();
        stateModel = std::make_shared<EventStateModel>(db, sharedSignal);
        // Set before Init, so the model already has the signal while it loads.
        stateModel->eventConcludedSignal = concluded;
        stateModel->Init();
        service = std::make_shared<EventSystemService>();
        service->serverTime = serverTime;
        service->eventConfigModel = configModel;
        service->eventStateModel = stateModel;
        service->modelSyncService = modelSync;
        service->networkCheck = network;
        service->gameDB = db;
        service->syncSharedStateSignal = sharedSignal;
        service->playerInfoService = std::make_shared<PlayerInfoService>();
        // The deleter does nothing because the factory is a member of the fixture and must not be
        // freed by the service.
        service->routineFactory = std::shared_ptr<IRoutineFactory>(&factory, [](IRoutineFactory*) {});
        service->eventEndedSignal = ended;
        socialState = std::make_shared<SocialStateModel>(db, statesSignal);
        socialState->Init();
        service->socialStateModel = socialState;
        // Init runs last, once each collaborator above is in place.
        service->Init();
    }

    std::shared_ptr<GameDB> db = std::make_shared<GameDB>();
    std::shared_ptr<SyncConfigsSignal> configsSignal = std::make_shared<SyncConfigsSignal>();
    std::shared_ptr<SyncSharedStateSignal> sharedSignal = std::make_shared<SyncSharedStateSignal>();
    std::shared_ptr<SyncStatesSignal> statesSignal = std::make_shared<SyncStatesSignal>();
    std::shared_ptr<SocialStateModel> socialState;
    std::shared_ptr<ManualClockSource> clock;
    std::shared_ptr<ServerTime> serverTime = std::make_shared<ServerTime>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<ModelSyncService> modelSync = std::make_shared<ModelSyncService>();
    std::shared_ptr<EventEndedSignal> ended = std::make_shared<EventEndedSignal>();
    std::shared_ptr<EventConcludedSignal> concluded = std::make_shared<EventConcludedSignal>();
    ::zintar::testing::HostRoutineFactory factory;
    // Null until Start runs. A second Start replaces these three, while the database, clock and
    // signals above stay the same objects, so listeners on them still hold.
    std::shared_ptr<EventConfigModel> configModel;
    std::shared_ptr<EventStateModel> stateModel;
    std::shared_ptr<EventSystemService> service;
};

}  // namespace Zintar::testing
