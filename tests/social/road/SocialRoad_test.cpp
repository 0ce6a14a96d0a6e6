// The events and the friend requests on the whole road, each device on its own
// SQLite file and the local game server between them: a score raised on the
// device reaches the bucket's leaderboard through the model sync's upload, and
// a gift sent by one player reaches the other player's device as a new request.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../data/db/GameDbFixture.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "core/tasks/RoutineFactory.h"
#include "game-server/server/GameServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "server/preferences/ZRPreferences.h"
#include "server/reachability/NetworkCheck.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ClockSource.h"
#include "server/time/ServerTime.h"
#include "social/events/EventSystemService.h"
#include "social/requests/RequestsManager.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;
using State = ModelSyncService::SyncLoopState;

// One device: its database, its model sync and the social models over the same signals.
struct Device {
    std::shared_ptr<GameDB> db;
    // Each device has its own signals, created with it, and NewPlayer hands the same objects to
    // the sync and to the models. Two devices in one test therefore don't hear each other's
    // downloads.
    std::shared_ptr<SyncStatesSignal> states = std::make_shared<SyncStatesSignal>();
    std::shared_ptr<SyncConfigsSignal> configs = std::make_shared<SyncConfigsSignal>();
    std::shared_ptr<SyncSharedStateSignal> shared = std::make_shared<SyncSharedStateSignal>();
    std::shared_ptr<ModelSyncService> sync;
    std::shared_ptr<ServerTime> clock = std::make_shared<ServerTime>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<EventConfigModel> eventConfig;
    std::shared_ptr<EventStateModel> eventState;
    std::shared_ptr<EventSystemService> events;
    std::shared_ptr<RelationshipStateModel> friends;
    std::shared_ptr<RequestStateModel> requests;
    std::shared_ptr<RequestsManager> manager;
    std::shared_ptr<RequestReceivedSignal> received = std::make_shared<RequestReceivedSignal>();

    // The order follows who holds whom: the manager keeps a pointer to the requests model, and the
    // events service keeps one to the sync. Each reset thus drops a user before the thing it uses,
    // and the database is closed last. The remaining models still hold the GameDB object until the
    // members are destroyed, so the object outlives Terminate. The null test covers a device
    // dropped before its database was opened.
    ~Device() {
        manager.reset();
        requests.reset();
        events.reset();
        sync.reset();
        if (db) db->Terminate();
    }
};


// Runs one game server per test and any number of devices against it. The engine's data folder and
// the preferences belong to the process, not to a Device, so a test that goes back to an earlier
// device must put both back first.
class SocialRoad : public zintar::testing::GameDbTest {
protected:
    // The server has to be running before the configuration is installed, because the connection
    // section and the reachability URL are both built from its BaseUrl.
    void SetUp() override {
        GameDbTest::SetUp();
        server = std::make_unique<zintar::gameserver::GameServer>(
            zintar::gameserver::GameServerOptions{.databasePath = (serverDir.path() / "players.db").string()});
        server->Start();
        // The window from 2020 to 2099 keeps the cup open for any present-day clock, so the test
        // needs no fixed time.
        server->SetConfigTable("event_config", json::array({{{"id", "cup"},
                                                             {"startTime", "2020-01-01T00:00:00"},
                                                             {"endTime", "2099-01-01T00:00:00"}}})
                                                   .dump());
        ConfigurationSource::Install(std::make_shared<zintar::testing::FixedConfigurationSource>(
            json{{"connection", {{"server", server->BaseUrl()}, {"requestTimeout", 5}}}}));
        NetworkCheck::SetNetworkCheckUrl(server->BaseUrl() + "version");
    }
    // Devices go before the server they talk to, and the process-wide sync and network state is
    // reset after both, so nothing carries over into the next test.
    void TearDown() override {
        devices.clear();
        server.reset();
        ModelSyncService::ResetForTests();
        NetworkCheck::ResetForTests();
        GameDbTest::TearDown();
    }

    // A device on the current data folder, connected as a new player.
    Device& NewPlayer() {
        // The preferences are shared by the devices of a test, so the previous player's values are
        // wiped and the id is set to "0", the value the tests use to ask for a new player. A
        // caller that needs the id of an earlier device must have read it before this call.
        engine::PlayerPrefs::ResetForTests();
        ZRPreferences::SetValue("playerId", std::string("0"));
        auto device = std::make_unique<Device>();
        device->db = std::shared_ptr<GameDB>(Start());
        // A reference into the heap-allocated Device, so the later assignments reach the device's
        // own member and not a copy.
        auto& sync = device->sync = std::make_shared<ModelSyncService>();
        sync->modelSyncStartSignal = std::make_shared<ModelSyncStartSignal>();
        sync->syncStatesSignal = device->states;
        sync->syncConfigsSignal = device->configs;
        sync->syncSharedStateSignal = device->shared;
        sync->modelSyncCompletedSignal = std::make_shared<ModelSyncCompletedSignal>();
        sync->connectionDisconnectedSignal = std::make_shared<ConnectionDisconnectedSignal>();
        sync->gameDB_ = device->db;
        sync->serverTime_ = device->clock;
        // The aliasing constructor with an empty owner gives a shared_ptr that points at the
        // singleton without owning it, so releasing the last copy deletes nothing.
        sync->routineFactory = std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), &RoutineFactory::Instance());
        sync->Init();
        sync->syncType = ModelSyncService::SyncType::OnDemand;
        // Reports the network as reachable by hand, so the device doesn't depend on a probe having
        // finished.
        device->network->OnProbeResult(true);

        device->eventConfig = std::make_shared<EventConfigModel>(device->db, device->configs);
        device->eventConfig->Init();
        device->eventState = std::make_shared<EventStateModel>(device->db, device->shared);
        device->eventState->Init();
        auto social = std::make_shared<SocialStateModel>(device->db, device->states);
        social->Init();
        auto& events = device->events = std::make_shared<EventSystemService>();
        events->serverTime = device->clock;
        events->eventConfigModel = device->eventConfig;
        events->eventStateModel = device->eventState;
        events->modelSyncService = sync;
        events->networkCheck = device->network;
        events->gameDB = device->db;
        events->syncSharedStateSignal = device->shared;
        // One PlayerInfoService is shared by the events, the requests and the manager of this
        // device, so the three read the player from the same place.
        events->playerInfoService = std::make_shared<PlayerInfoService>();
        events->socialStateModel = social;
        events->routineFactory = sync->routineFactory;
        events->eventEndedSignal = std::make_shared<EventEndedSignal>();

        device->friends = std::make_shared<RelationshipStateModel>(device->db, device->shared);
        device->friends->Init();
        auto parameters = std::make_shared<GeneralParameterConfigModel>(device->db, device->configs);
        parameters->Init();
        auto& requests = device->requests = std::make_shared<RequestStateModel>(device->db, device->shared);
        requests->serverTime = device->clock;
        requests->requestReceivedSignal = device->received;
        // The null provider stands in for a real social network, so requests travel through the
        // game server alone.
        requests->socialNetworkService = std::make_shared<NullSocialNetworkProvider>();
        requests->relationshipStateModel = device->friends;
        requests->generalParameterConfigModel = parameters;
        requests->playerInfoService = events->playerInfoService;
        requests->Init();
        device->manager = std::make_shared<RequestsManager>();
        device->manager->requestStateModel = requests;
        device->manager->gameDB = device->db;
        device->manager->playerInfoService = events->playerInfoService;
        device->manager->relationshipStateModel = device->friends;

        // The first sign-in comes after the models above are initialised on the signals, so they
        // are in place when its download is announced.
        sync->SwitchUserAndRestartFlow("0");
        RunFlow(*device);
        EXPECT_EQ(sync->State(), State::Connected);
        events->Init();  // after the download: the event table is in
        // Moving the unique_ptr leaves the Device where it is, and a growing vector moves only the
        // pointers. A reference returned earlier, such as bob, stays valid when ann is added.
        devices.push_back(std::move(device));
        return *devices.back();
    }
    // A failed ASSERT in a helper returns from the helper, not from the test. Callers therefore
    // check the sync state themselves after this call.
    static void RunFlow(Device& device) {
        ASSERT_TRUE(zintar::testing::StepUntil([&] { return !device.sync->FlowRunning(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    }
    // Sends what the models have marked as changed in one requested round. The state check also
    // catches a round that ended without a connection.
    static void Upload(Device& device) {
        device.sync->SyncData();
        RunFlow(device);
        ASSERT_EQ(device.sync->State(), State::Connected);
    }
    // Turns a promise into a plain value by stepping frames until Then has stored it. A rejection
    // is reported as a failure and leaves the value empty, so the wait runs to its limit and the
    // caller gets T{}. T must be default-constructible and copyable.
    template <class T>
    static T Settle(promise::Promise<T> promise) {
        std::optional<T> value;
        promise.Then([&](const T& v) { value = v; }).Catch([](const promise::Error& e) { ADD_FAILURE() << e.Message(); });
        EXPECT_TRUE(zintar::testing::StepUntil([&] { return value.has_value(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
        return value.value_or(T{});
    }

    // Declared before the server, so the folder is destroyed after the server whose database lies
    // in it.
    zintar::testing::TempDir serverDir{"zintar-social-road"};
    std::unique_ptr<zintar::gameserver::GameServer> server;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(SocialRoad, ARaisedEventScoreReachesTheBucketsLeaderboardThroughTheUpload) {
    Device& me = NewPlayer();
    ASSERT_EQ(me.events->CheckEventState(), EventDispatch::showAvailable) << "the downloaded event is open";
    const auto row = Settle(me.events->RegisterToEvent("cup"));
    ASSERT_TRUE(row);
    EXPECT_EQ(me.events->CheckEventState(), EventDispatch::showCurrent);

    // Changes the score on the device. The server already lists the player from the registration,
    // which is why the board below has one line, still with 0.
    me.events->UpdateEventScore("cup", 40);
    auto before = Settle(me.events->GetTopLeaderboard("cup"));
    ASSERT_TRUE(before.leaderboardData);
    ASSERT_EQ(before.leaderboardData->size(), 1u);
    EXPECT_EQ(before.leaderboardData->at(0).score, 0) << "not uploaded yet";

    Upload(me);
    const auto after = Settle(me.events->GetTopLeaderboard("cup"));
    ASSERT_TRUE(after.leaderboardData);
    ASSERT_EQ(after.leaderboardData->size(), 1u);
    EXPECT_EQ(after.leaderboardData->at(0).score, 40);
    EXPECT_EQ(after.rank, after.leaderboardData->at(0).rank) << "the player's own line";
    const auto near = Settle(me.events->GetRankAndNeighbours("cup"));
    // The player is alone in the bucket, so the rank can only be 1.
    EXPECT_EQ(near.rank, 1);
}

// Bob is made first because Ann needs his id as the receiver. The test then returns to Bob's
// device and syncs it again to fetch what Ann uploaded.
TEST_F(SocialRoad, AGiftSentByOnePlayerReachesTheOthersDeviceAsANewRequest) {
    zintar::testing::TempDir secondFolder("zintar-social-road-b");
    const auto firstFolder = engine::Application::persistentDataPath();
    // NewPlayer opens its database in the current data folder, so the folder is switched before
    // each device is made.
    engine::Application::SetPersistentDataPath(secondFolder.path());
    Device& bob = NewPlayer();
    const std::string bobId = ZRPreferences::GetValue("playerId", "0");
    std::vector<std::string> heard;
    // Added after Bob's first sync, so heard collects just what later syncs bring.
    bob.received->AddListener([&](std::vector<std::shared_ptr<RequestStateData>> rows) {
        for (const auto& r : rows) heard.push_back(r->sender + ">" + r->receiver);
    });

    engine::Application::SetPersistentDataPath(firstFolder);
    Device& ann = NewPlayer();
    const std::string annId = ZRPreferences::GetValue("playerId", "0");
    ASSERT_NE(annId, bobId);
    // SendRequest returns how many requests it created: 1 for the first gift, then 0, because a
    // gift to the same receiver is still waiting.
    EXPECT_EQ(ann.manager->SendRequest({bobId}, Social::RequestType::gift), 1);
    EXPECT_EQ(ann.manager->SendRequest({bobId}, Social::RequestType::gift), 0) << "still pending";
    Upload(ann);

    engine::Application::SetPersistentDataPath(secondFolder.path());
    // The preferences still hold Ann's id, since they were reset when her device was made. Bob's
    // id goes back before his sync restarts.
    ZRPreferences::SetValue("playerId", bobId);
    bob.sync->SwitchUserAndRestartFlow(bobId);
    RunFlow(bob);
    // Exactly one entry also shows that the second, refused gift never travelled.
    EXPECT_EQ(heard, std::vector<std::string>{annId + ">" + bobId});
    EXPECT_EQ(bob.requests->NewRequestsCount(), 1);
    // Restores the folder that was current when the test began, so the teardown doesn't run on
    // Bob's.
    engine::Application::SetPersistentDataPath(firstFolder);
}

}  // namespace
}  // namespace Zintar::testing
