/*
 * Scans the cached beam rows for an id and hands out the row itself.
 */
#include "gameplay/config/WatcherBeamConfigModel.h"

namespace Zintar {

const WatcherBeamConfigData* WatcherBeamConfigModel::GetWatcherBeamConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
