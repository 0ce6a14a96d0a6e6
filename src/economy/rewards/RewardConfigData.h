#pragma once
// Reward schedules ("reward_config" rows) and their entries ("reward_item_config"
// rows). Copies are deep: a copy's lists hold copies of the elements, so a copy
// handed out by a model never reaches into the model's rows.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "contracts/economy/GameElementData.h"
#include "economy/rewards/RewardTypes.h"

namespace Zintar {

class RewardConfigData final : public ConfigData<RewardConfigData> {
public:
    // The schedule id.
    std::string id;
    RewardType rewardType = RewardType::Advent;
    DelayType delayType = DelayType::Hours;
    // The wait before each entry, chosen by entry index modulo the count; an Advent schedule has exactly one.
    std::vector<std::int32_t> delays;
    float socialFactor = 0.0f;
    float rvFactor = 0.0f;
    bool doubleFactor = false;
    // Stored and copied; nothing reads it.
    bool permanentSocialFactor = false;
    GameElementList restrictions;

    RewardConfigData() = default;
    RewardConfigData(const RewardConfigData& other);
    RewardConfigData& operator=(const RewardConfigData& other);
    RewardConfigData(RewardConfigData&&) noexcept = default;
    RewardConfigData& operator=(RewardConfigData&&) noexcept = default;

    std::string GetTableName() const override { return "reward_config"; }
    std::string GetId() const override { return id; }
    // "[RewardConfigData: id={0}, rewardType={1}, delayType={2}, delays={3}, socialFactor={4}, rvFactor={5},
    // doubleFactor={6}, permanentSocialFactor={7}, restrictions={8}]"
    std::string ToLogString() const override;
    std::string ToString() const { return ToLogString(); }
    bool IsBlob() const override { return false; }
};

class RewardItemConfigData final : public ConfigData<RewardItemConfigData> {
public:
    // The entry id.
    std::string id;
    // Relative chance in a random draw.
    float weight = 0.0f;
    // Upper end of a random payout multiplier; 1 means none.
    float rangeMultiplayer = 1.0f;
    GameElementList rewards;
    // Stored and copied; the reward engine does not test them.
    GameElementList restrictions;
    bool allowSocialFactor = false;
    bool allowRVFactor = false;
    // The schedule the entry belongs to.
    std::string rewardConfigId;
    // Position of the entry in its schedule.
    std::int32_t index = 0;

    RewardItemConfigData() = default;
    RewardItemConfigData(const RewardItemConfigData& other);
    RewardItemConfigData& operator=(const RewardItemConfigData& other);
    RewardItemConfigData(RewardItemConfigData&&) noexcept = default;
    RewardItemConfigData& operator=(RewardItemConfigData&&) noexcept = default;

    std::string GetTableName() const override { return "reward_item_config"; }
    std::string GetId() const override { return id; }
    // The record type's plain text.
    std::string ToLogString() const override { return "Zintar.RewardItemConfigData"; }
    bool IsBlob() const override { return false; }
};

// JSON: the field names as keys, enumerations as their numbers; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const RewardConfigData& data);
void from_json(const nlohmann::json& json, RewardConfigData& data);
void to_json(nlohmann::json& json, const RewardItemConfigData& data);
void from_json(const nlohmann::json& json, RewardItemConfigData& data);

}  // namespace Zintar
