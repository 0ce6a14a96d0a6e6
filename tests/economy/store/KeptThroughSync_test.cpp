// Nothing the game kept is lost to the sync: the store, the rewards and the
// model sync wired by the binding tables' rows, each device on its own real
// game database file, against the local game server on loopback with its own
// file. A purchase kept after an upload survives the next start's download;
// two devices of one player taking turns, killed at seeded moments of their
// purchases, claims, uploads, downloads and starts, end with every confirmed
// purchase granted exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CrashingFiles.h"
#include "StepUntil.h"
#include "StoreWorld.h"
#include "TempDir.h"
#include "core/tasks/RoutineFactory.h"
#include "economy/rewards/RewardTypes.h"
#include "economy/rewardservice/RewardService.h"
#include "game-server/server/GameServer.h"
#include "platform/engine/PlayerPrefs.h"
#include "server/preferences/ZRPreferences.h"
#include "server/reachability/NetworkCheck.h"
#include "server/sync/ModelSyncService.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

class KeptThroughSyncTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        serverDir = std::make_unique<zintar::testing::TempDir>("zintar-game-server");
        devicesDir = std::make_unique<zintar::testing::TempDir>("zintar-devices");
        server = std::make_unique<zintar::gameserver::GameServer>(zintar::gameserver::GameServerOptions{
            .databasePath = (serverDir->path() / "players.db").string(), .contentDir = {}, .clock = {}});
        server->Start();
        ConfigurationSource::Install(std::make_shared<zintar::testing::FixedConfigurationSource>(
            json{{"connection", {{"server", server->BaseUrl()}, {"requestTimeout", 5}, {"syncType", "OnDemand"}}}}));
        NetworkCheck::SetNetworkCheckUrl(server->BaseUrl() + "version");
        // The fixture's own file is not a device: every device starts from the shipped one.
        db->Terminate();
        db.reset();
    }
    void TearDown() override {
        Shutdown();
        server.reset();
        ModelSyncService::ResetForTests();
        NetworkCheck::ResetForTests();
        StoreWorld::TearDown();
    }

    // The catalogue a device's file holds: a hard-currency pack sold in-app, a
    // hat for 10 SOFT, and a gift of 10 SOFT that counts its claims.
    static void WriteCatalogue() {
        for (const char* table : {"item_config", "iap_config", "item_group_config", "general_parameter_config",
                                  "reward_config", "reward_item_config"})
            Sql(Local(), std::string("DELETE FROM ") + table);
        Rows("iap_config", json::array({Product("CoinsIAP", "com.coins")}));
        Rows("item_config",
             json::array({{{"id", "Coins500"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 500},
                           {"iapConfigId", "CoinsIAP"}},
                          {{"id", "Hat"}, {"costs", {Cost("SOFT", 10)}}}}));
        Rows("reward_config", json::array({{{"id", "gift"},
                                            {"rewardType", static_cast<int>(RewardType::NonConsecutive)},
                                            {"delayType", static_cast<int>(DelayType::None)},
                                            {"delays", json::array()},
                                            {"restrictions", json::array()}}}));
        Rows("reward_item_config", json::array({{{"id", "g1"},
                                                 {"weight", 1.0},
                                                 {"rewards", {Cost("SOFT", 10), Element(2, "claims", 1)}},
                                                 {"rewardConfigId", "gift"},
                                                 {"index", 0}}}));
    }

    // Ends the running device as a kill would leave it: its routines, contexts and database are gone.
    void Shutdown() {
        if (deviceObject) engine::DestroyImmediate(deviceObject);
        deviceObject = nullptr;
        sync.reset();
        rewards.reset();
        Stop();
        if (db) db->Terminate();
        db.reset();
    }

    // A start of the game on the device's folder: the database (installed the
    // first time), the contexts, billing delivering what the store holds
    // unconfirmed, then the start-up's connect step to its end.
    bool Boot(const std::string& device) {
        Shutdown();
        const auto folder = devicesDir->path() / device;
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder);
        engine::PlayerPrefs::ResetForTests();
        const bool fresh = !std::filesystem::exists(Local());
        db = std::make_shared<GameDB>(GameDB::Dependencies{});
        if (!db->InitDB()) return false;
        if (fresh) {
            // The catalogue, as the shipped file of this game would hold it.
            db->Terminate();
            WriteCatalogue();
            db = std::make_shared<GameDB>(GameDB::Dependencies{});
            if (!db->InitDB()) return false;
        }
        Start();
        deviceObject = engine::SceneObject::Create("Device");
        auto* routines = deviceObject->AddComponent<RoutineFactory>();
        main->injectionBinder()
            .Bind<IRoutineFactory>()
            .ToValue(std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), routines))
            .CrossContext();
        RowTable table(*main, "main");
        Rows::Economy::RewardService(table);
        sync = Get<ModelSyncService>();
        rewards = Get<RewardService>();
        billing->InitBilling();
        Frame();
        if (Crashed()) return false;
        auto connected = sync->TryConnectToServer();
        return Step([&] { return connected.IsResolved() && !sync->FlowRunning(); });
    }
    bool Crashed() const { return files && files->Crashed(); }
    // Frames until the condition holds or the device crashed; false when it crashed.
    bool Step(const std::function<bool()>& done) {
        const bool reached = zintar::testing::StepUntil(
            [&] { return Crashed() || done(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 30});
        EXPECT_TRUE(reached) << "the device stalled";
        return reached && !Crashed();
    }
    bool BuyCoinsInApp() {
        billing->NextPurchase(PurchaseIAPResultCode::Success);
        auto answer = Buy("Coins500");
        return Step([&] { return answer->has_value(); });
    }
    bool Claim() {
        rewards->CollectReward("gift");
        return !Crashed();
    }
    bool BuyHat() {
        Buy("Hat");
        return !Crashed();
    }
    bool Upload() {
        sync->SyncData();
        return Step([&] { return !sync->FlowRunning(); });
    }

    // Rows of the running device not yet confirmed by the server.
    static int Unsent() { return std::stoi(Scalar(Local(), "SELECT COUNT(*) FROM state WHERE state_sync IN (1, 2)")); }
    static json Row(const std::string& state) {
        return json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {state}));
    }
    std::string ServerRow(const std::string& state) const {
        return Scalar(serverDir->path() / "players.db", "SELECT body FROM player_states WHERE name = ?", {state});
    }
    static int Amount(const json& currencyRow, const std::string& key) {
        for (const auto& entry : currencyRow.value("currencies", json::array()))
            if (entry.value("key", "") == key) return entry.value("value", 0);
        return 0;
    }

    std::unique_ptr<zintar::testing::TempDir> serverDir;
    std::unique_ptr<zintar::testing::TempDir> devicesDir;
    std::unique_ptr<zintar::gameserver::GameServer> server;
    std::unique_ptr<CrashingFiles> files;
    engine::SceneObject* deviceObject = nullptr;
    std::shared_ptr<ModelSyncService> sync;
    std::shared_ptr<RewardService> rewards;
};

// After a start that uploads, a purchase (500 to 1,000 HARD, confirmed), a
// claim and a coin purchase were undone by the next start's download of the
// server's older copy: HARD read 500 and the purchase state held only T1.
TEST_F(KeptThroughSyncTest, WhatIsKeptAfterAnUploadSurvivesTheNextStartAndReachesTheServer) {
    ASSERT_TRUE(Boot("phone"));
    ASSERT_TRUE(BuyCoinsInApp());
    ASSERT_TRUE(Upload());
    ASSERT_EQ(Balance("HARD"), 500);

    ASSERT_TRUE(BuyCoinsInApp());
    ASSERT_TRUE(Claim());
    ASSERT_TRUE(BuyHat());
    EXPECT_EQ(Balance("HARD"), 1000);
    EXPECT_EQ(ledger->confirmations, (std::vector<std::string>{"T1", "T2"}));
    // Without a stamp (as after a start over) the server sends its whole older copy back.
    Shutdown();
    Sql(Local(), "UPDATE sync_info SET sync_info_value = '' WHERE sync_info_key = 'lastStateUpdate'");

    ASSERT_TRUE(Boot("phone"));
    EXPECT_EQ(Balance("HARD"), 1000);
    EXPECT_EQ(Balance("SOFT"), 0);
    EXPECT_EQ(Quantity("Hat"), 1);
    EXPECT_EQ(progress->GetProgressValue("claims"), 1);
    EXPECT_TRUE(purchases->IsGranted("T1"));
    EXPECT_TRUE(purchases->IsGranted("T2"));
    // The start uploaded what it kept: the server holds it, and nothing waits.
    EXPECT_EQ(Unsent(), 0);
    EXPECT_EQ(json::parse(ServerRow("purchaseState")), Row("purchaseState"));
    EXPECT_EQ(Amount(json::parse(ServerRow("currencyState")), "HARD"), 1000);

    // A second device of the player gets all of it.
    const std::string player = ZRPreferences::GetValue("playerId", "0");
    ASSERT_TRUE(Boot("tablet"));
    // A new install starts as a new player until a switch; take the phone's player.
    sync->SwitchUserAndRestartFlow(player);
    ASSERT_TRUE(Step([&] { return !sync->FlowRunning(); }));
    EXPECT_EQ(Balance("HARD"), 1000);
    EXPECT_EQ(Quantity("Hat"), 1);
    EXPECT_TRUE(purchases->IsGranted("T2"));
}

// Two devices of one player take turns; each turn ends once its device has
// uploaded everything (a killed device starts again until it has). Kills fall
// at seeded changes of the device's files, so every moment of a start, a
// purchase, a claim, an upload or a download is a place to die.
TEST_F(KeptThroughSyncTest, KilledAtSeededMomentsTwoDevicesEndWithEveryConfirmedPurchaseGrantedOnce) {
    constexpr int kKills = 100;
    files = std::make_unique<CrashingFiles>(devicesDir->path().string());
    // From the moment of the kill nothing more of the device reaches the store.
    files->onCrash = [this] { ledger->dropConfirmations = true; };
    // The player both devices play, made by the first device's first start.
    files->Never();
    ASSERT_TRUE(Boot("A"));
    const std::string player = ZRPreferences::GetValue("playerId", "0");
    ASSERT_TRUE(Boot("B"));
    sync->SwitchUserAndRestartFlow(player);
    ASSERT_TRUE(Step([&] { return !sync->FlowRunning(); }));
    ASSERT_TRUE(Upload());

    // A whole life changes about this many pages; kills are drawn from twice that, so about half the lives run
    // through and the turns change hands often.
    files->Never();
    ASSERT_TRUE(Boot("A"));
    const std::int64_t bootChanges = files->Changes();
    ASSERT_TRUE(BuyCoinsInApp() && Claim() && BuyHat() && Upload());
    const std::int64_t turnChanges = files->Changes();
    ASSERT_GT(turnChanges, bootChanges);

    std::mt19937 random(20261228);
    std::uniform_int_distribution<std::int64_t> moment(1, 2 * turnChanges);
    int kills = 0;
    int lives = 0;
    int turns = 0;
    const char* device = "B";
    while (kills < kKills) {
        ASSERT_LT(++lives, 10 * kKills) << "turns never end";
        ledger->dropConfirmations = false;
        const auto at = moment(random);
        files->CrashAt(at);
        const bool lived = Boot(device) && BuyCoinsInApp() && Claim() && BuyHat() && Upload();
        const bool crashed = Crashed();
        if (crashed) {
            ++kills;
            continue;
        }
        ASSERT_TRUE(lived) << "a life ended without a crash";
        const bool clean = Unsent() == 0 &&
                           std::all_of(ledger->transactions.begin(), ledger->transactions.end(),
                                       [](const BillingLedger::Transaction& t) { return t.confirmed; });
        if (clean) {
            device = std::string(device) == "A" ? "B" : "A";
            ++turns;
        }
    }
    ledger->dropConfirmations = false;
    files->Never();
    // The turn under way ends, then the other device and the first once more take theirs.
    const std::string first = device;
    const std::string other = first == "A" ? "B" : "A";
    for (const std::string& last : {first, other, first}) {
        ASSERT_TRUE(Boot(last));
        ASSERT_TRUE(Upload());
        ASSERT_EQ(Unsent(), 0);
    }

    std::set<std::string> bought;
    for (const auto& t : ledger->transactions) {
        EXPECT_TRUE(t.confirmed) << t.id;
        bought.insert(t.id);
    }
    const json granted = Row("purchaseState").at("grantedTransactions");
    std::multiset<std::string> grants(granted.begin(), granted.end());
    EXPECT_EQ(std::set<std::string>(grants.begin(), grants.end()), bought);
    EXPECT_EQ(grants.size(), bought.size()) << "a purchase granted twice";
    EXPECT_EQ(Balance("HARD"), 500 * static_cast<int>(bought.size()));
    // Each claim paid 10 SOFT, each hat cost 10: paid and recorded together, charged and granted together.
    EXPECT_EQ(Balance("SOFT") + 10 * Quantity("Hat"), 10 * progress->GetProgressValue("claims"));
    EXPECT_GE(Balance("SOFT"), 0);
    EXPECT_EQ(json::parse(ServerRow("purchaseState")), Row("purchaseState"));
    EXPECT_EQ(json::parse(ServerRow("currencyState")), Row("currencyState"));
    EXPECT_GE(turns, 10) << "the devices hardly took turns";
    std::cout << "kills " << kills << ", lives " << lives << ", turns " << turns << ", purchases " << bought.size() << ", claims "
              << progress->GetProgressValue("claims") << "\n";
}

}  // namespace
}  // namespace Zintar::testing
