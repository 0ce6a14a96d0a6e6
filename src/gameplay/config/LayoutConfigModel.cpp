/*
 * Searches the cached layouts front to back and returns a pointer into configs_.
 */
#include "gameplay/config/LayoutConfigModel.h"

namespace Zintar {

const LayoutConfigData* LayoutConfigModel::GetLayoutConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
