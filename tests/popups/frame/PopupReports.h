#pragma once
// What the popups report, as the outside would see it: the real analytics
// catalogue over a recorder that keeps every event with its parameters as
// JSON, and the real achievement manager over achievement rows of the test's
// own (every key a test names is a "google" row with a target of 100, so
// progress never completes one by accident).
//
// Mixed into a popup world that derives from GeneralServicesTest; call Wire()
// after the world's Start() and before the popup is joined to the context.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/analytics/NullAnalyticsProvider.h"
#include "contracts/social/NullSocialProvider.h"
#include "economy/state/ProgressStateModel.h"
#include "social/achievements/AchievementManager.h"

namespace Zintar::testing {

class RecordedAnalytics final : public NullAnalyticsProvider {
public:
    using NullAnalyticsProvider::LogEvent;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters, bool) override {
        events.emplace_back(name, ToJson(parameters));
    }
    // The parameters of every event of that name, in sending order.
    std::vector<nlohmann::json> Of(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& [n, p] : events)
            if (n == name) out.push_back(p);
        return out;
    }
    std::vector<std::pair<std::string, nlohmann::json>> events;
};

// The event-specific parts of the two economy events, without the common keys.
inline nlohmann::json Reward(const nlohmann::json& event) {
    return {{"reward", event.at("reward")}, {"rvDoubleReward", event.at("rvDoubleReward")}};
}
inline nlohmann::json Transaction(const nlohmann::json& event) {
    return {{"productID", event.at("productID")},
            {"productsReceived", event.at("productsReceived")},
            {"productsSpent", event.at("productsSpent")},
            {"transactionName", event.at("transactionName")},
            {"transactionType", event.at("transactionType")}};
}
inline nlohmann::json ItemJson(int amount, const std::string& name, const std::string& type) {
    return {{"item", {{"itemAmount", amount}, {"itemName", name}, {"itemType", type}}}};
}
inline nlohmann::json CurrencyJson(int amount, const std::string& name, const std::string& type) {
    return {{"virtualCurrency", {{"virtualCurrencyAmount", amount}, {"virtualCurrencyName", name}, {"virtualCurrencyType", type}}}};
}
// A reward event's own part: name, items and currencies (JSON arrays; null:
// the key is absent), double flag.
inline nlohmann::json RewardJson(const std::string& name, const nlohmann::json& items, const nlohmann::json& currencies,
                                 bool doubled) {
    nlohmann::json products = nlohmann::json::object();
    if (!items.is_null()) products["items"] = items;
    if (!currencies.is_null()) products["virtualCurrencies"] = currencies;
    return {{"reward", {{"rewardName", name}, {"rewardProducts", products}}}, {"rvDoubleReward", doubled}};
}
// A transaction event's own part, as the catalogue writes it ("COIN" for SOFT, "CASH" for any other).
inline nlohmann::json TransactionJson(const std::string& id, int amount, const std::string& type, int spent,
                                      const std::string& currencyName) {
    return {{"productID", id},
            {"productsReceived", {{"items", nlohmann::json::array({ItemJson(amount, id, type)})}}},
            {"productsSpent", {{"virtualCurrencies", nlohmann::json::array({CurrencyJson(spent, currencyName, "GRIND")})}}},
            {"transactionName", id},
            {"transactionType", "PURCHASE"}};
}

// The real catalogue over the recorder and the player's models.
inline std::shared_ptr<DeltaDNAEventsService> CatalogueOver(std::shared_ptr<RecordedAnalytics> recorder,
                                                            std::shared_ptr<CurrencyStateModel> currencies,
                                                            std::shared_ptr<ProgressStateModel> progress,
                                                            std::shared_ptr<MapStateModel> mapState,
                                                            std::shared_ptr<InventoryStateModel> inventory,
                                                            std::shared_ptr<GeneralParameterConfigModel> parameters) {
    auto catalogue = std::make_shared<DeltaDNAEventsService>();
    catalogue->analyticsService = std::move(recorder);
    catalogue->currencystate = std::move(currencies);
    catalogue->progressState = std::move(progress);
    catalogue->mapStateModel = std::move(mapState);
    catalogue->inventoryStateModel = std::move(inventory);
    catalogue->generalParametersConfigModel = std::move(parameters);
    catalogue->Init();
    return catalogue;
}

template <class World>
struct WithReports : World {
    std::shared_ptr<RecordedAnalytics> recorder = std::make_shared<RecordedAnalytics>();
    std::shared_ptr<DeltaDNAEventsService> catalogue;
    std::shared_ptr<ProgressStateModel> catalogueProgress;
    std::shared_ptr<AchievementsConfigModel> achievementRows;
    std::shared_ptr<AchievementStateModel> achievementState;
    std::shared_ptr<AchievementManager> achievements = std::make_shared<AchievementManager>();

    // The catalogue and the manager bound in the world's context.
    void Wire(const std::vector<std::string>& achievementKeys) {
        World::Sql(World::Local(), "DELETE FROM achievement_config");
        nlohmann::json rows = nlohmann::json::array();
        int id = 1;
        for (const auto& key : achievementKeys)
            rows.push_back({{"id", std::to_string(id++)}, {"name", key}, {"achievementId", "g_" + key},
                            {"progress", 100}, {"store", "google"}});
        World::Rows("achievement_config", rows);
        catalogueProgress = std::make_shared<ProgressStateModel>(World::db, World::statesSignal, nullptr);
        catalogueProgress->Init();
        catalogue = CatalogueOver(recorder, World::currencies, catalogueProgress, World::mapState, World::inventory,
                                  World::parameters);
        achievementRows = std::make_shared<AchievementsConfigModel>(World::db, World::configsSignal);
        achievementRows->Init();
        achievementState = std::make_shared<AchievementStateModel>(World::db, World::statesSignal);
        achievementState->Init();
        achievements->configModel = achievementRows;
        achievements->stateModel = achievementState;
        achievements->socialService = std::make_shared<NullSocialProvider>();
        achievements->matchEndSignal = std::make_shared<MatchEndSignal>();
        achievements->Init();
        auto& b = World::context.injectionBinder();
        b.template Bind<DeltaDNAEventsService>().ToValue(catalogue);
        b.template Bind<AchievementManager>().ToValue(achievements);
    }
    int Achieved(const std::string& key) const { return achievementState->GetAchievementProgress(key); }
};

}  // namespace Zintar::testing
