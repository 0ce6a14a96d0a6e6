#pragma once
// The config model of "powerup_config": copies through the base's GetConfig
// and GetAllConfigs; the two lookups below hand out the cached rows
// themselves (read them, do not keep them past a reload).
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "gameplay/powerups/PowerupConfigData.h"

namespace Zintar {

class PowerupConfigModel : public ConfigModel<powerups::PowerupConfigData> {
public:
    using ConfigModel::ConfigModel;

    const std::vector<powerups::PowerupConfigData>& GetAllPatronConfigs() const { return configs_; }
    // The first cached row whose id equals `id`; nullptr when none has it.
    const powerups::PowerupConfigData* GetPatronConfigById(const std::string& id) const;
};

}  // namespace Zintar
