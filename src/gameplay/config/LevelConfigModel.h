#pragma once
// The config model of "level_config": the cached rows themselves through the getters
// below (read them, do not keep them past a reload), copies through the base's
// GetConfig and GetAllConfigs.
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "gameplay/config/LevelConfigData.h"

namespace Zintar {

class LevelConfigModel : public ConfigModel<LevelConfigData> {
public:
    using ConfigModel::ConfigModel;

    const std::vector<LevelConfigData>& GetAllLevelConfigs() const { return configs_; }
    // The first cached row whose id equals `id` exactly; nullptr when none has it.
    const LevelConfigData* GetLevelConfigById(const std::string& id) const;
};

}  // namespace Zintar
