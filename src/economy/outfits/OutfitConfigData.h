#pragma once
// One row of "outfit_config": ties an outfit to its catalogue item and lists
// what wearing it changes.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "economy/outfits/OutfitEffect.h"

namespace Zintar {

class OutfitConfigData final : public ConfigData<OutfitConfigData> {
public:
    // The outfit's id; empty stands for the row's null id.
    std::string id;
    // The catalogue item that is this outfit.
    std::string itemConfigId;
    std::vector<OutfitEffect> effects;

    std::string GetTableName() const override { return "outfit_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "OutfitConfigData"; }
    // The row travels to and from the server wrapped.
    bool IsBlob() const override { return true; }
    // Clone (ConfigData) copies the row with a new list of copied effects.
};

// JSON: the field names as keys; missing keys keep the defaults, a null id or
// item id reads as empty.
void to_json(nlohmann::json& json, const OutfitConfigData& data);
void from_json(const nlohmann::json& json, OutfitConfigData& data);

}  // namespace Zintar
