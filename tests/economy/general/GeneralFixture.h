/*
 * Builds the general services and the models under them, and gives tests helpers to write rows and
 * read back what was stored. A test writes its rows first and then calls Start, which makes the
 * models, runs their Init and hands the same instances to ItemServices and GeneralServices. The
 * Stored helpers read the state table by SQL, so they show what reached the database and not just
 * what a model holds in memory. The login and the change signal exist before Start and are shared
 * by pointer, so a test can alter the login afterwards.
 */
#pragma once
// The general services over a real game database: every model they use on
// the test's own file, the catalogue, reward, map and parameter tables
// holding only the rows a test writes, a social login the test sets, and a
// count of CurrencyStateChanged.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../groups/GroupModelsFixture.h"
#include "economy/general/GeneralServices.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::testing {

// Takes the type as a plain number so that a test can also write an element that is neither a
// currency (0) nor an item (1).
inline nlohmann::json Element(int type, const std::string& key, int value) {
    return {{"type", type}, {"key", key}, {"value", value}};
}
inline nlohmann::json Currency(const std::string& key, int value) { return Element(0, key, value); }
inline nlohmann::json ItemElement(const std::string& key, int value) { return Element(1, key, value); }
inline nlohmann::json Property(const std::string& id, const std::string& value) {
    return {{"id", id}, {"type", 5}, {"value", value}};
}

// The social login as the platform would report it.
struct ScriptedLogin final : NullSocialNetworkProvider {
    bool loggedIn = false;
    std::string userId;
    bool IsLoggedIn() const override { return loggedIn; }
    std::string UserId() const override { return userId; }
};

// The model and service pointers stay null until Start runs; a helper that uses them, unlike the
// Stored ones, can be called only after it.
class GeneralServicesTest : public ::zintar::testing::GroupModelsTest {
protected:
    void SetUp() override {
        GroupModelsTest::SetUp();
        for (const char* table : {"reward_item_config", "map_config", "general_parameter_config", "level_state"})
            Sql(Local(), std::string("DELETE FROM ") + table);
        // The current loader is static and outlives a test, so it is cleared on both sides of each
        // one.
        LevelLoaderBase::ResetForTests();
    }
    void TearDown() override {
        // The engine and its scenes go first, while the models and the database that scene
        // components may use still exist; a loader component releases itself here, before the
        // static is reset.
        engine::Engine::ResetForTests();
        engine::SceneManager::ResetForTests();
        LevelLoaderBase::ResetForTests();
        GroupModelsTest::TearDown();
    }

    // Models over the rows written so far, wired as the injector would.
    void Start() {
        // Comes first because the items, groups and inventory handed out further down belong to
        // the base fixture.
        StartGroupModels();
        rewards = std::make_shared<RewardItemConfigModel>(db, configsSignal);
        rewards->Init();
        currencies = std::make_shared<CurrencyStateModel>(db, statesSignal);
        currencies->Init();
        parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        // Takes the parameters, levels and maps as arguments, so those three must be made before
        // it.
        mapState = std::make_shared<MapStateModel>(db, statesSignal, parameters, levels, maps);
        mapState->Init();
        social = std::make_shared<SocialStateModel>(db, statesSignal);
        social->Init();
        itemServices = std::make_shared<ItemServices>();
        itemServices->itemConfigModel = items;
        itemServices->itemGroupConfigModel = groups;
        itemServices->inventoryStateModel = inventory;
        itemServices->mapStateModel = mapState;
        itemServices->currencyStateModel = currencies;

        general = std::make_shared<GeneralServices>();
        general->facebookService = login;
        general->socialStateModel = social;
        general->inventoryStateModel = inventory;
        general->itemConfigModel = items;
        general->itemGroupConfigModel = groups;
        general->rewardItemConfigModel = rewards;
        general->currencyStateModel = currencies;
        general->currencyStateChanged = changed;
        general->itemServices = itemServices;
        general->mapStateModel = mapState;
        general->levelStateModel = levels;
        general->mapConfigModel = maps;
        general->generalParameters = parameters;
        // The signal lives as long as the fixture, so a second Start adds a second listener and
        // one dispatch then counts twice. Tests that check the count call Start once.
        changed->AddListener([this] { ++changes; });
    }

    // The stored row of a player state, parsed; an empty object when blank.
    static nlohmann::json StoredState(const std::string& state) {
        const auto text = Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {state});
        // A missing row and a blank one both become an empty object, so the callers' defaults turn
        // either into an empty result.
        if (text.empty() || text == "<none>") return nlohmann::json::object();
        return nlohmann::json::parse(text);
    }
    // The stored inventory as {id: [quantity, inUse]}.
    static nlohmann::json StoredInventory() {
        nlohmann::json out = nlohmann::json::object();
        // Entries are keyed by id, so a comparison ignores their stored order, and a field left
        // out reads as 0 or false.
        for (const auto& row : StoredState("inventoryState").value("items", nlohmann::json::array()))
            out[row.value("itemConfigId", std::string())] = {row.value("quantity", 0), row.value("inUse", false)};
        return out;
    }
    // The stored balances as {key: value}.
    static nlohmann::json StoredBalances() {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& entry : StoredState("currencyState").value("currencies", nlohmann::json::array()))
            out[entry.value("key", std::string())] = entry.value("value", 0);
        return out;
    }
    static std::vector<std::string> StoredOpenDoors() {
        return StoredState("mapState").value("unlockedDoorsInCorridor", std::vector<std::string>{});
    }

    std::shared_ptr<ScriptedLogin> login = std::make_shared<ScriptedLogin>();
    std::shared_ptr<CurrencyStateChanged> changed = std::make_shared<CurrencyStateChanged>();
    int changes = 0;

    std::shared_ptr<RewardItemConfigModel> rewards;
    std::shared_ptr<CurrencyStateModel> currencies;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapConfigModel> maps;
    std::shared_ptr<MapStateModel> mapState;
    std::shared_ptr<SocialStateModel> social;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<GeneralServices> general;
};

}  // namespace Zintar::testing
