/*
 * Free functions build catalogue rows as JSON, which a test writes to the tables before calling
 * Start. Start initialises the models from those rows and hands them to a new ItemServices. Tests
 * then act through the services and compare the models, or the state read straight from the
 * database, with what they expect. The hero choice in GameDefinitions is shared by the whole
 * process, so it is reset both before and after each test.
 */
#pragma once
// The item services over a real game database: the catalogue, group,
// collectible, inventory, currency and map-state models on the test's own
// file, with the catalogue tables holding only the rows a test writes.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../groups/GroupModelsFixture.h"
#include "economy/items/ItemServices.h"
#include "contracts/gameplay/GameDefinitions.h"

namespace Zintar::testing {

inline nlohmann::json Element(int type, const char* key, int value) {
    return {{"type", type}, {"key", key}, {"value", value}};
}
inline nlohmann::json SoftCost(int value) { return Element(0, "SOFT", value); }
inline nlohmann::json HardCost(int value) { return Element(0, "HARD", value); }
// The type is fixed at 5; lookups in the tests go by id, and the value may stay empty for a
// property that only marks its row.
inline nlohmann::json Property(const char* id, const char* value = "") {
    return {{"id", id}, {"type", 5}, {"value", value}};
}
inline nlohmann::json Asset(const char* id, int type, const char* value) {
    return {{"id", id}, {"assetType", type}, {"value", value}};
}
inline nlohmann::json Item(const char* id, const char* category, int index, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json row = {{"id", id}, {"name", id}, {"category", category}, {"index", index}};
    // Extra fields are merged last, so they add to the row and replace a basic field of the same
    // name.
    row.update(extra);
    return row;
}
inline nlohmann::json Group(const char* id, const char* category, int index, std::vector<std::string> items,
                            nlohmann::json properties = nlohmann::json::array()) {
    return {{"id", id}, {"name", id}, {"category", category}, {"index", index}, {"type", 1}, {"items", items},
            {"properties", properties}};
}

class ItemServicesTest : public ::zintar::testing::GroupModelsTest {
protected:
    void SetUp() override {
        GroupModelsTest::SetUp();
        GameDefinitions::ResetForTests();
    }
    // The base fixture was set up first, so it is taken down last.
    void TearDown() override {
        GameDefinitions::ResetForTests();
        GroupModelsTest::TearDown();
    }

    // Models over the rows written so far; the services are injected by hand
    // and, unless asked not to, run their default unlocks as after injection.
    void Start(bool postConstruct = false) {
        StartGroupModels();
        collectibles = std::make_shared<CollectibleConfigModel>(db, configsSignal);
        collectibles->Init();
        currencies = std::make_shared<CurrencyStateModel>(db, statesSignal);
        currencies->Init();
        mapState = std::make_shared<MapStateModel>(db, statesSignal, nullptr, nullptr, nullptr);
        mapState->Init();
        // The services object is made without its models, so every field has to be filled before
        // PostConstruct runs.
        services = std::make_shared<ItemServices>();
        services->itemConfigModel = items;
        services->itemGroupConfigModel = groups;
        services->inventoryStateModel = inventory;
        services->mapStateModel = mapState;
        services->currencyStateModel = currencies;
        services->collectibleConfigModel = collectibles;
        if (postConstruct) services->PostConstruct();
    }

    std::shared_ptr<ItemGroupConfigData> GroupRow(const std::string& id) const { return groups->GetGroup(id); }
    std::shared_ptr<ItemConfigData> ItemRow(const std::string& id) const { return items->GetItem(id); }
    // A null entry becomes "<null>", so a list comparison fails with readable text and nothing is
    // dereferenced.
    static std::vector<std::string> Ids(const std::vector<ItemServices::ItemPtr>& list) {
        std::vector<std::string> ids;
        for (const auto& item : list) ids.push_back(item ? item->id : "<null>");
        return ids;
    }
    // The stored inventory row as {id: [quantity, inUse]}.
    static nlohmann::json StoredInventory() {
        const auto text = Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'inventoryState'");
        nlohmann::json out = nlohmann::json::object();
        // Parsing such text as JSON would throw, so a missing state reads as an empty inventory.
        if (text.empty() || text == "<none>") return out;
        for (const auto& row : nlohmann::json::parse(text).value("items", nlohmann::json::array()))
            out[row.value("itemConfigId", std::string())] = {row.value("quantity", 0), row.value("inUse", false)};
        return out;
    }
    // Keeps the stored order, which lets tests check the order of the unlocks; a missing state
    // gives an empty list.
    static std::vector<std::string> StoredUnlocked() {
        const auto text = Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'mapState'");
        if (text.empty() || text == "<none>") return {};
        return nlohmann::json::parse(text).value("unlocked", std::vector<std::string>{});
    }

    std::shared_ptr<CollectibleConfigModel> collectibles;
    std::shared_ptr<CurrencyStateModel> currencies;
    std::shared_ptr<MapStateModel> mapState;
    std::shared_ptr<ItemServices> services;
};

}  // namespace Zintar::testing
