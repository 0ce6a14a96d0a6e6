/*
 * Turns claims and the claim row into JSON and back, and writes their log text. Reading checks for
 * an object, fills a fresh record and moves it into the target as the last step.
 */
#include "economy/rewards/RewardStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/catalogue/RecordJson.h"

namespace Zintar {

std::string RewardItemData::ToString() const { return "Zintar.RewardItemData"; }

std::string RewardStateData::ToLogString() const {
    return "[RewardStateData: rewards=" + ICollectionExtensions::ArrayString(rewards) + "]";
}

void to_json(nlohmann::json& json, const RewardItemData& data) {
    json = nlohmann::json{{"rewardItemConfigId", data.rewardItemConfigId},
                          {"rewardConfigId", data.rewardConfigId},
                          {"rewardDate", data.rewardDate}};
}

void from_json(const nlohmann::json& json, RewardItemData& data) {
    RecordJson::RequireObject(json, "RewardItemData");
    // Reading into a temporary leaves data untouched if one of the reads throws, and no earlier
    // value of data can survive in a field.
    RewardItemData read;
    RecordJson::Read(json, "rewardItemConfigId", read.rewardItemConfigId);
    RecordJson::Read(json, "rewardConfigId", read.rewardConfigId);
    RecordJson::Read(json, "rewardDate", read.rewardDate);
    data = std::move(read);
}

void to_json(nlohmann::json& json, const RewardStateData& data) {
    json = nlohmann::json{{"rewards", RecordJson::WriteList(data.rewards)}};
}

void from_json(const nlohmann::json& json, RewardStateData& data) {
    RecordJson::RequireObject(json, "RewardStateData");
    // Same pattern as for a single claim: the old list is replaced as a whole or, when reading
    // throws, kept as a whole.
    RewardStateData read;
    RecordJson::ReadList(json, "rewards", read.rewards);
    data = std::move(read);
}

}  // namespace Zintar
