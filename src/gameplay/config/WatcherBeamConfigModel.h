#pragma once
// The config model of "watcher_beam_config": the cached rows themselves through the getters
// below (read them, do not keep them past a reload), copies through the base's
// GetConfig and GetAllConfigs.
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "gameplay/config/WatcherBeamConfigData.h"

namespace Zintar {

class WatcherBeamConfigModel : public ConfigModel<WatcherBeamConfigData> {
public:
    using ConfigModel::ConfigModel;

    const std::vector<WatcherBeamConfigData>& GetAllWatcherBeamConfigs() const { return configs_; }
    // The first cached row whose id equals `id` exactly; nullptr when none has it.
    const WatcherBeamConfigData* GetWatcherBeamConfigById(const std::string& id) const;
};

}  // namespace Zintar
