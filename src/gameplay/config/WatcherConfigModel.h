#pragma once
// The config model of "watcher_config": the cached rows themselves through the getters
// below (read them, do not keep them past a reload), copies through the base's
// GetConfig and GetAllConfigs.
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "gameplay/config/WatcherConfigData.h"

namespace Zintar {

class WatcherConfigModel : public ConfigModel<WatcherConfigData> {
public:
    using ConfigModel::ConfigModel;

    const std::vector<WatcherConfigData>& GetAllWatcherConfigs() const { return configs_; }
    // The first cached row whose id equals `id` exactly; nullptr when none has it.
    const WatcherConfigData* GetWatcherConfigById(const std::string& id) const;
};

}  // namespace Zintar
