/*
 * Looks up a style row by exact id; the first match wins, none gives nullptr.
 */
#include "gameplay/config/VisualStyleConfigModel.h"

namespace Zintar {

const VisualStyleConfigData* VisualStyleConfigModel::GetLevelConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
