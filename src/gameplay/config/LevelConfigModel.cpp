/*
 * Finds a cached level row by linear scan and hands out its address, not a copy.
 */
#include "gameplay/config/LevelConfigModel.h"

namespace Zintar {

const LevelConfigData* LevelConfigModel::GetLevelConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
