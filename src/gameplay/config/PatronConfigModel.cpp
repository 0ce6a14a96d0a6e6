/*
 * Finds a patron row by scanning the cached rows and returns a pointer into that cache.
 */
#include "gameplay/config/PatronConfigModel.h"

namespace Zintar {

const PatronConfigData* PatronConfigModel::GetPatronConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
