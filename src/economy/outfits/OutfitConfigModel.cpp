/*
 * Searches the cached rows from the front, so the first of duplicate ids wins.
 */
#include "economy/outfits/OutfitConfigModel.h"

namespace Zintar {

std::shared_ptr<OutfitConfigData> OutfitConfigModel::GetOutfitConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return std::make_shared<OutfitConfigData>(config);
    return nullptr;
}

}  // namespace Zintar
