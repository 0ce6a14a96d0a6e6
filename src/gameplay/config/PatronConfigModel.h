#pragma once
// The config model of "patron_config": the cached rows themselves through the getters
// below (read them, do not keep them past a reload), copies through the base's
// GetConfig and GetAllConfigs.
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "gameplay/config/PatronConfigData.h"

namespace Zintar {

class PatronConfigModel : public ConfigModel<PatronConfigData> {
public:
    using ConfigModel::ConfigModel;

    const std::vector<PatronConfigData>& GetAllPatronConfigs() const { return configs_; }
    // The first cached row whose id equals `id` exactly; nullptr when none has it.
    const PatronConfigData* GetPatronConfigById(const std::string& id) const;
};

}  // namespace Zintar
