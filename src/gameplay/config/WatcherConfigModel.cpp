/*
 * Finds a watcher row by id; the pointer refers into the cached vector.
 */
#include "gameplay/config/WatcherConfigModel.h"

namespace Zintar {

const WatcherConfigData* WatcherConfigModel::GetWatcherConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return &config;
    return nullptr;
}

}  // namespace Zintar
