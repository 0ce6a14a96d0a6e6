#pragma once
// The outfits of the game: the read-only table "outfit_config".
#include <memory>
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "economy/outfits/OutfitConfigData.h"

namespace Zintar {

class OutfitConfigModel final : public ConfigModel<OutfitConfigData> {
public:
    using ConfigModel::ConfigModel;

    // Every outfit row, in table order. Copies: a caller cannot change the
    // cache that later lookups read.
    std::vector<OutfitConfigData> GetAllOutfitConfigs() const { return GetAllConfigs(); }
    // A copy of the first row with exactly that id; null when none has it.
    std::shared_ptr<OutfitConfigData> GetOutfitConfigById(const std::string& id) const;
};

}  // namespace Zintar
