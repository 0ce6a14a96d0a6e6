#pragma once
// One row of "rank_config": a rank the player reaches by experience.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "contracts/economy/GameElementData.h"

namespace Zintar {

// Copies are deep (new element records), as for every catalogue row.
class RankConfigData : public ConfigData<RankConfigData> {
public:
    std::string id;
    // Rank number, ascending with seniority; the progress state stores it.
    int index = 0;
    std::string name;
    // Experience threshold of the rank.
    int xp = 0;
    std::string rankUpTextId;
    GameElementList restrictions;
    std::vector<GenericPropertyData> properties;

    RankConfigData() = default;
    RankConfigData(const RankConfigData& other);
    RankConfigData& operator=(const RankConfigData& other);
    RankConfigData(RankConfigData&&) noexcept = default;
    RankConfigData& operator=(RankConfigData&&) noexcept = default;
    ~RankConfigData() override = default;

    std::string GetTableName() const override { return "rank_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

void to_json(nlohmann::json& json, const RankConfigData& data);
void from_json(const nlohmann::json& json, RankConfigData& data);

}  // namespace Zintar
