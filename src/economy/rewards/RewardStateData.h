#pragma once
// The player's reward claims: the player-state row "rewardState".
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "contracts/economy/GameElementData.h"

namespace Zintar {

// One claim.
class RewardItemData {
public:
    // The entry claimed.
    std::string rewardItemConfigId;
    // The schedule.
    std::string rewardConfigId;
    // The claim's server time in the clock's server form ("yyyy-MM-ddTHH:mm:ssZ").
    std::string rewardDate;

    RewardItemData() = default;
    RewardItemData(std::string rewardItemConfigId, std::string rewardConfigId, std::string rewardDate)
        : rewardItemConfigId(std::move(rewardItemConfigId)),
          rewardConfigId(std::move(rewardConfigId)),
          rewardDate(std::move(rewardDate)) {}
    RewardItemData Clone() const { return *this; }
    // The record type's plain text, as in the state row's log text.
    std::string ToString() const;
};

class RewardStateData final : public StateData<RewardStateData> {
public:
    // In claim order.
    std::vector<RewardItemData> rewards;

    std::string GetStateName() const override { return "rewardState"; }
    // "[RewardStateData: rewards={0}]"
    std::string ToLogString() const override;
};

// The result of a random collection: what was won and from which entry.
class RewardData {
public:
    GameElementList rewards;
    std::string rewardItemId;

    RewardData() = default;
    RewardData(GameElementList rewards, std::string rewardItemId)
        : rewards(std::move(rewards)), rewardItemId(std::move(rewardItemId)) {}
};

void to_json(nlohmann::json& json, const RewardItemData& data);
void from_json(const nlohmann::json& json, RewardItemData& data);
void to_json(nlohmann::json& json, const RewardStateData& data);
void from_json(const nlohmann::json& json, RewardStateData& data);

}  // namespace Zintar
