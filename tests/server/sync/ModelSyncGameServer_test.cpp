// The model sync against the local game server on loopback, each side on its
// own SQLite file: a new player logs in, downloads, plays a change and uploads
// it; after both restart the change comes back from the server; a second
// device of the same player gets it; a switch makes another player.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "../../data/db/GameDbFixture.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "core/tasks/RoutineFactory.h"
#include "game-server/server/GameServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "server/preferences/ZRPreferences.h"
#include "server/reachability/NetworkCheck.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ServerTime.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;
using zintar::gameserver::Endpoint;
using zintar::gameserver::GameServer;
using State = ModelSyncService::SyncLoopState;

class ModelSyncGameServerTest : public zintar::testing::GameDbTest {
protected:
    void SetUp() override {
        GameDbTest::SetUp();
        serverDir = std::make_unique<zintar::testing::TempDir>("zintar-game-server");
        StartServer();
        server->SetConfigTable("rank_config", R"([{"id":"R1","rank":1}])");
    }
    void TearDown() override {
        service.reset();
        if (db) db->Terminate();
        server.reset();
        ModelSyncService::ResetForTests();
        NetworkCheck::ResetForTests();
        GameDbTest::TearDown();
    }

    void StartServer() {
        server.reset();
        server = std::make_unique<GameServer>(
            zintar::gameserver::GameServerOptions{.databasePath = (serverDir->path() / "players.db").string(),
                                                  .journalBytes = 16 << 20});
        server->Start();
        ConfigurationSource::Install(std::make_shared<zintar::testing::FixedConfigurationSource>(
            json{{"connection", {{"server", server->BaseUrl()}, {"requestTimeout", 5}}}}));
        NetworkCheck::SetNetworkCheckUrl(server->BaseUrl() + "version");
    }

    // A device start: the database on the current data folder and a fresh model sync.
    void StartDevice() {
        service.reset();
        if (db) db->Terminate();
        engine::PlayerPrefs::ResetForTests();  // read again from the data folder's file
        db = std::shared_ptr<GameDB>(Start());
        service = std::make_shared<ModelSyncService>();
        service->modelSyncStartSignal = std::make_shared<ModelSyncStartSignal>();
        service->syncStatesSignal = std::make_shared<SyncStatesSignal>();
        service->syncConfigsSignal = std::make_shared<SyncConfigsSignal>();
        service->syncSharedStateSignal = std::make_shared<SyncSharedStateSignal>();
        service->modelSyncCompletedSignal = std::make_shared<ModelSyncCompletedSignal>();
        service->connectionDisconnectedSignal = std::make_shared<ConnectionDisconnectedSignal>();
        service->gameDB_ = db;
        service->serverTime_ = std::make_shared<ServerTime>();
        service->routineFactory =
            std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), &RoutineFactory::Instance());
        service->Init();
    }

    void RunFlow() {
        ASSERT_TRUE(zintar::testing::StepUntil([&] { return !service->FlowRunning(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    }
    void Switch(const std::string& id) {
        service->SwitchUserAndRestartFlow(id);
        RunFlow();
        ASSERT_EQ(service->State(), State::Connected) << "reason " << static_cast<int>(service->DisconnectReason());
    }
    static json StateJson(const std::string& id) {
        return json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {id}));
    }
    static std::string PlayerId() { return ZRPreferences::GetValue("playerId", "none"); }
    // The configuration "connection" of the running server, with the model sync's keys added.
    void Configure(const json& keys) {
        json connection{{"server", server->BaseUrl()}, {"requestTimeout", 5}};
        connection.update(keys);
        ConfigurationSource::Install(
            std::make_shared<zintar::testing::FixedConfigurationSource>(json{{"connection", connection}}));
    }
    // The start-up's connect step, to its completion.
    void Connect() {
        auto done = service->TryConnectToServer();
        ASSERT_TRUE(zintar::testing::StepUntil([&] { return done.IsResolved(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
        ASSERT_FALSE(service->IsTimeOut());
        ASSERT_EQ(service->State(), State::Connected) << "reason " << static_cast<int>(service->DisconnectReason());
    }
    std::vector<Endpoint> Endpoints() const {
        std::vector<Endpoint> endpoints;
        for (const auto& entry : server->Journal())
            if (entry.endpoint != Endpoint::Version) endpoints.push_back(entry.endpoint);
        return endpoints;
    }

    std::unique_ptr<zintar::testing::TempDir> serverDir;
    std::unique_ptr<GameServer> server;
    std::shared_ptr<GameDB> db;
    std::shared_ptr<ModelSyncService> service;
};

TEST_F(ModelSyncGameServerTest, APlayersChangeSurvivesRestartsAndReachesTheirSecondDevice) {
    const json played = {{"maxLevel", 5}, {"topScore", 1234}};

    // A new player.
    StartDevice();
    Switch("0");
    const std::string playerId = PlayerId();
    ASSERT_NE(playerId, "0");
    const std::string firstToken = db->LoadSyncInfo("token");
    EXPECT_FALSE(firstToken.empty());
    EXPECT_EQ(Scalar(Local(), "SELECT rank_config_data FROM rank_config WHERE rank_config_id = 'R1'"),
              R"({"id":"R1","rank":1})");

    // Plays a change; the end of the match asks for an upload, which the on-demand mode sends.
    ASSERT_TRUE(db->UpdateState("progressState", played.dump()));
    service->syncType = ModelSyncService::SyncType::OnDemand;
    service->SyncData();
    RunFlow();
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Updated));
    EXPECT_EQ(service->State(), State::Connected);

    // Both restart. The local copy is made stale on purpose: the download must bring the server's.
    StartServer();
    StartDevice();
    EXPECT_EQ(PlayerId(), playerId);
    EXPECT_EQ(StateJson("progressState"), played);
    ASSERT_TRUE(db->SyncState("progressState", R"({"maxLevel":1})"));
    Switch(playerId);
    EXPECT_EQ(PlayerId(), playerId);
    EXPECT_EQ(StateJson("progressState"), played);

    // The same player on a second device with its own data folder.
    zintar::testing::TempDir secondDevice("zintar-second-device");
    engine::Application::SetPersistentDataPath(secondDevice.path());
    StartDevice();
    EXPECT_EQ(PlayerId(), "none");
    Switch(playerId);
    EXPECT_EQ(PlayerId(), playerId);
    EXPECT_EQ(StateJson("progressState"), played);
    const std::string secondToken = db->LoadSyncInfo("token");
    EXPECT_FALSE(secondToken.empty());

    // A switch to a new player: a new id and token, and the requests name the new player.
    server->ClearJournal();
    Switch("0");
    const std::string newId = PlayerId();
    EXPECT_NE(newId, playerId);
    EXPECT_NE(db->LoadSyncInfo("token"), secondToken);
    bool downloadedAsNew = false;
    for (const auto& entry : server->Journal())
        if (entry.endpoint == Endpoint::Download) downloadedAsNew = entry.path == "/players/" + newId;
    EXPECT_TRUE(downloadedAsNew);
    db->Terminate();
    db.reset();
}

TEST_F(ModelSyncGameServerTest, AnUploadTheServerDropsIsSentAgainWithTheNextOne) {
    StartDevice();
    Switch("0");
    ASSERT_TRUE(db->UpdateState("mapState", R"({"door":3})"));
    service->syncType = ModelSyncService::SyncType::OnDemand;
    zintar::gameserver::Fault drop;
    drop.drop = true;
    drop.handle = false;
    server->SetFault(Endpoint::Upload, drop);
    service->SyncData();
    RunFlow();
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(service->State(), State::DisconnectedOnHold);

    server->ClearFaults();
    Switch(PlayerId());
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Updated));
    // The server's copy is the one the failed upload could not deliver.
    zintar::testing::TempDir otherDevice("zintar-other-device");
    const std::string id = PlayerId();
    engine::Application::SetPersistentDataPath(otherDevice.path());
    StartDevice();
    Switch(id);
    EXPECT_EQ(StateJson("mapState"), (json{{"door", 3}}));
    db->Terminate();
    db.reset();
}

TEST_F(ModelSyncGameServerTest, TheStartUpConnectLogsInOnceAndTheSamePlayerComesBackOnTheNextStart) {
    // As shipped: OnDemand. The first start makes a player and downloads; nothing is uploaded until asked.
    Configure({{"syncType", "OnDemand"}});
    StartDevice();
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":2})"));
    Connect();
    const std::string playerId = PlayerId();
    ASSERT_NE(playerId, "0");
    ASSERT_NE(playerId, "none");
    RunFlow();
    // The server holds no state of a new player and asks for a full sync: the flow's one upload.
    EXPECT_EQ(Endpoints(), (std::vector<Endpoint>{Endpoint::Login, Endpoint::Download, Endpoint::Upload}));
    EXPECT_EQ(Scalar(Local(), "SELECT rank_config_data FROM rank_config WHERE rank_config_id = 'R1'"),
              R"({"id":"R1","rank":1})");
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Updated));
    // Later changes wait for SyncData.
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":3})"));
    for (int i = 0; i < 20; ++i) engine::Engine::Instance().Tick(0.1f);
    EXPECT_EQ(Endpoints().size(), 3u);
    service->SyncData();
    RunFlow();
    EXPECT_EQ(Endpoints().size(), 4u);
    EXPECT_EQ(StateSync("progressState"), static_cast<int>(SyncStatus::Updated));

    // The next start on the same data logs in as the same player.
    server->ClearJournal();
    StartDevice();
    Connect();
    RunFlow();
    EXPECT_EQ(PlayerId(), playerId);
    const auto journal = server->Journal();
    const auto login = std::find_if(journal.begin(), journal.end(),
                                    [](const auto& e) { return e.endpoint == Endpoint::Login; });
    ASSERT_NE(login, journal.end());
    EXPECT_NE(login->query.find("playerId=" + playerId), std::string::npos) << login->query;

    // Continuous: a change played after connecting reaches the server on its own; another device sees it.
    server->ClearJournal();
    Configure({{"syncType", "Continuous"}, {"syncLoopLength", 1}});
    StartDevice();
    Connect();
    ASSERT_TRUE(db->UpdateState("progressState", R"({"maxLevel":7})"));
    ASSERT_TRUE(zintar::testing::StepUntil(
        [&] { return StateSync("progressState") == static_cast<int>(SyncStatus::Updated); },
        {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    Switch(playerId);  // a switch replaces the loop: its flow ends and nothing runs on
    EXPECT_FALSE(service->FlowRunning());
    zintar::testing::TempDir otherDevice("zintar-other-device");
    engine::Application::SetPersistentDataPath(otherDevice.path());
    StartDevice();
    Switch(playerId);
    EXPECT_EQ(StateJson("progressState"), (json{{"maxLevel", 7}}));
    db->Terminate();
    db.reset();
}

}  // namespace
}  // namespace Zintar::testing
