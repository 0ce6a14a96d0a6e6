/*
 * Finds a row by scanning the cache in order; the result points into that cache.
 */
#include "gameplay/powerups/PowerupConfigModel.h"

namespace Zintar {

const powerups::PowerupConfigData* PowerupConfigModel::GetPatronConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
