#pragma once
// The reward engine as the game wires it, on a real game database file: the
// reward, catalogue and player-state models, the restriction verifier, the
// collect command on its signal, and a game clock whose time the test sets.
//
// Rows are written into the database before the models are first asked for,
// so each test states its own catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "data/db/Sqlite.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/rewardservice/RewardService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/ProgressSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "economy/store/RestrictionVerifier.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/engine/Random.h"
#include "platform/ioc/Context.h"
#include "server/time/ClockSource.h"
#include "server/time/ServerTime.h"

namespace Zintar::testing {

using Data::DateTime;
using Data::DateTimeKind;
using Data::TimeSpan;

class RewardWorld : public zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Each test states its own catalogue: the shipped rows are cleared first.
        for (const char* table : {"reward_config", "reward_item_config", "item_config"})
            Sql(Local(), std::string("DELETE FROM ") + table);
        clock = std::make_shared<ManualClockSource>(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc));
        serverTime = std::make_shared<ServerTime>();
        serverTime->SetClockSource(clock);
    }

    // A catalogue row; the models read the table when they are first asked for.
    void ConfigRow(const std::string& table, const nlohmann::json& row) {
        SqliteConnection connection(Local(), SqliteConnection::Mode::ReadWrite, 1000);
        SqliteStatement statement(connection, "INSERT INTO " + table + " (" + table + "_id, " + table +
                                                  "_data) VALUES (?, ?)");
        statement.BindAll({row.at("id").get<std::string>(), row.dump()});
        statement.Step();
    }
    // A schedule: type and delay-type numbers as stored.
    void Schedule(const std::string& id, RewardType type, DelayType delayType, std::vector<int> delays,
                  nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json row = {{"id", id},         {"rewardType", static_cast<int>(type)},
                              {"delayType", static_cast<int>(delayType)}, {"delays", delays},
                              {"socialFactor", 2.0},  {"rvFactor", 1.5},
                              {"doubleFactor", false}, {"restrictions", nlohmann::json::array()}};
        row.update(extra);
        ConfigRow("reward_config", row);
    }
    // An entry granting the given elements ({type, key, value} objects).
    void Entry(const std::string& schedule, const std::string& id, int index, nlohmann::json rewards,
               nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json row = {{"id", id},
                              {"weight", 1.0},
                              {"rangeMultiplayer", 1.0},
                              {"rewards", rewards},
                              {"allowSocialFactor", true},
                              {"allowRVFactor", true},
                              {"rewardConfigId", schedule},
                              {"index", index}};
        row.update(extra);
        ConfigRow("reward_item_config", row);
    }
    static nlohmann::json Coins(int value) { return {{"type", 0}, {"key", "SOFT"}, {"value", value}}; }
    static nlohmann::json Hards(int value) { return {{"type", 0}, {"key", "HARD"}, {"value", value}}; }
    static nlohmann::json Item(const std::string& key, int value) {
        return {{"type", 1}, {"key", key}, {"value", value}};
    }
    // A catalogue item the inventory may hold.
    void CatalogueItem(const std::string& id, ItemType type = ItemType::Item, const std::string& typeKey = "") {
        ConfigRow("item_config", {{"id", id},
                                  {"itemType", static_cast<int>(type)},
                                  {"itemTypeKey", typeKey},
                                  {"category", "Powerup"}});
    }

    // The game's wiring, made at the first call (after the test's rows are written).
    ioc::Context& Context() {
        if (!context_) {
            context_ = std::make_unique<ioc::Context>();
            auto& binder = context_->injectionBinder();
            binder.Bind<IGameDB>().ToValue(std::static_pointer_cast<IGameDB>(db));
            binder.Bind<SyncConfigsSignal>().ToValue(configsSignal);
            binder.Bind<SyncStatesSignal>().ToValue(statesSignal);
            binder.Bind<SyncSharedStateSignal>().ToValue(sharedSignal);
            binder.Bind<ServerTime>().ToValue(serverTime);
            binder.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
            Singletons<IAPConfigModel, ItemConfigModel, RankConfigModel, CurrencyStateModel, InventoryStateModel,
                       ProgressStateModel, RestrictionVerifier, RewardConfigModel, RewardItemConfigModel,
                       RewardStateModel, RewardService>();
            Singletons<CollectGameElementsSignal, RestrictionsNotMetSignal, CurrencyDecreasingSignal,
                       CurrencyIncreasingSignal, UpdateCurrencySignal, InsufficientCurrencySignal,
                       FirstWinInLevelSignal, RankUpSignal, TopScoreSignal, SocialProgressUpdatedSignal>();
            context_->commandBinder().Bind<CollectGameElementsSignal>().To<CollectGameElementsCommand>();
        }
        return *context_;
    }
    template <class T>
    std::shared_ptr<T> Get() {
        return Context().injectionBinder().GetInstance<T>();
    }
    std::shared_ptr<RewardService> Service() { return Get<RewardService>(); }

    // The clock reads this local time now (the local zone is UTC unless the test moves it).
    void At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
        clock->Set(DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc));
        // A fresh count from this moment, as after a server time: claims record this very time.
        serverTime->SetClockSource(clock);
    }

    // A seed whose first shared draw lies in (low, high].
    static int SeedDrawingIn(float low, float high) {
        for (int seed = 1; seed < 10000; ++seed) {
            engine::Random::InitState(seed);
            const float r = engine::Random::value();
            if (r > low && r <= high) return seed;
        }
        ADD_FAILURE() << "no seed draws in (" << low << ", " << high << "]";
        return 0;
    }

    int Balance(Currency currency) { return Get<CurrencyStateModel>()->GetCurrencyAmount(currency); }
    int Owned(const std::string& itemId) { return Get<InventoryStateModel>()->GetQuantity(itemId); }
    std::string StoredRewardState() {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {std::string("rewardState")});
    }

    std::shared_ptr<ManualClockSource> clock;
    std::shared_ptr<ServerTime> serverTime;
    engine::LogCapture log;

private:
    template <class... T>
    void Singletons() {
        (static_cast<void>(context_->injectionBinder().Bind<T>().ToSingleton()), ...);
    }
    std::unique_ptr<ioc::Context> context_;
};

}  // namespace Zintar::testing
