/*
 * Answers lookups over the config rows by scanning them in table order and handing out copies. The
 * schedule getters share one scan that yields a pointer into the rows, and the getters that need
 * the row to exist go through a second helper that logs its absence. The entry getters scan by
 * entry id or by owning schedule, and a schedule's entry list is put in index order before it
 * leaves.
 */
#include "economy/rewards/RewardConfigModel.h"

#include <algorithm>

#include "data/util/ICollectionExtensions.h"
#include "platform/engine/Debug.h"

namespace Zintar {

// The pointer refers into configs_, so it holds only while the rows stay in place; callers copy
// what they need before they return.
const RewardConfigData* RewardConfigModel::Find(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

// The operation text serves only the log line. The result can still be null, so each caller
// supplies its own fallback.
const RewardConfigData* RewardConfigModel::Require(const char* operation, const std::string& id) const {
    const RewardConfigData* config = Find(id);
    if (!config)
        engine::Debug::LogError("RewardConfigModel: " + std::string(operation) + " - there is no reward schedule \"" +
                                id + "\"");
    return config;
}

std::shared_ptr<RewardConfigData> RewardConfigModel::GetById(const std::string& id) const {
    const RewardConfigData* config = Find(id);
    return config ? std::make_shared<RewardConfigData>(*config) : nullptr;
}

RewardType RewardConfigModel::GetRewardType(const std::string& id) const {
    const RewardConfigData* config = Find(id);
    return config ? config->rewardType : RewardType::Advent;
}

GameElementList RewardConfigModel::GetRestrictions(const std::string& id) const {
    const RewardConfigData* config = Require("GetRestrictions", id);
    // The list holds pointers, so a plain copy would share its elements with the row; Clone copies
    // the elements too.
    return config ? ICollectionExtensions::Clone(config->restrictions) : GameElementList{};
}

std::vector<std::int32_t> RewardConfigModel::GetDelays(const std::string& id) const {
    const RewardConfigData* config = Require("GetDelays", id);
    return config ? config->delays : std::vector<std::int32_t>{};
}

DelayType RewardConfigModel::GetDelayType(const std::string& id) const {
    const RewardConfigData* config = Require("GetDelayType", id);
    return config ? config->delayType : DelayType::None;
}

std::shared_ptr<RewardItemConfigData> RewardItemConfigModel::GetItemById(const std::string& rewardItemConfigId) const {
    for (const auto& item : configs_)
        if (item.id == rewardItemConfigId) return std::make_shared<RewardItemConfigData>(item);
    return nullptr;
}

GameElementList RewardItemConfigModel::GetRewardsForItem(const std::string& rewardItemConfigId) const {
    for (const auto& item : configs_)
        if (item.id == rewardItemConfigId) return ICollectionExtensions::Clone(item.rewards);
    return {};
}

std::vector<RewardItemConfigData> RewardItemConfigModel::GetRewards(const std::string& rewardConfigId) const {
    std::vector<RewardItemConfigData> entries;
    for (const auto& item : configs_)
        if (item.rewardConfigId == rewardConfigId) entries.push_back(item);
    // Table order need not be schedule order: rows with indexes 2, 0, 1 come out as 0, 1, 2. The
    // choice of the next entry steps through this order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RewardItemConfigData& a, const RewardItemConfigData& b) { return a.index < b.index; });
    return entries;
}

int RewardItemConfigModel::GetRewardsLength(const std::string& rewardConfigId) const {
    return static_cast<int>(std::count_if(configs_.begin(), configs_.end(), [&](const RewardItemConfigData& item) {
        return item.rewardConfigId == rewardConfigId;
    }));
}

}  // namespace Zintar
