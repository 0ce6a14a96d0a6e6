#pragma once
// The reward schedules and their entries, as read-only copies of their config tables.
#include <memory>
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "economy/rewards/RewardConfigData.h"

namespace Zintar {

class RewardConfigModel : public ConfigModel<RewardConfigData> {
public:
    using ConfigModel::ConfigModel;

    // A copy of the first row with that id; none when there is no such row.
    std::shared_ptr<RewardConfigData> GetById(const std::string& id) const;
    // Advent when there is no row.
    RewardType GetRewardType(const std::string& id) const;
    // The row must exist: a missing row is logged as an error and answers an empty
    // list (restrictions, delays) or None (delay type).
    GameElementList GetRestrictions(const std::string& id) const;
    std::vector<std::int32_t> GetDelays(const std::string& id) const;
    DelayType GetDelayType(const std::string& id) const;

private:
    const RewardConfigData* Find(const std::string& id) const;
    const RewardConfigData* Require(const char* operation, const std::string& id) const;
};

class RewardItemConfigModel : public ConfigModel<RewardItemConfigData> {
public:
    using ConfigModel::ConfigModel;

    // A copy of the first row with that id; none when there is none.
    std::shared_ptr<RewardItemConfigData> GetItemById(const std::string& rewardItemConfigId) const;
    // Copies of the first such row's rewards; empty when there is none.
    GameElementList GetRewardsForItem(const std::string& rewardItemConfigId) const;
    // Copies of the schedule's entries by ascending index (equal indexes in table order).
    std::vector<RewardItemConfigData> GetRewards(const std::string& rewardConfigId) const;
    int GetRewardsLength(const std::string& rewardConfigId) const;
};

}  // namespace Zintar
