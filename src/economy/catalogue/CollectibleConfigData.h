#pragma once
// One row of "collectible_config": the picture and properties of a
// collectible prize (its asset "rewardImage" is the prize picture).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

// Its lists hold plain values, so the ordinary copy is already deep.
class CollectibleConfigData : public ConfigData<CollectibleConfigData> {
public:
    std::string id;
    std::string name;
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;

    std::string GetTableName() const override { return "collectible_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;
    bool IsBlob() const override { return false; }
};

void to_json(nlohmann::json& json, const CollectibleConfigData& data);
void from_json(const nlohmann::json& json, CollectibleConfigData& data);

}  // namespace Zintar
