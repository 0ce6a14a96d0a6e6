#pragma once
// The config model of "layout_config": the cached rows themselves through the getters
// below (read them, do not keep them past a reload), copies through the base's
// GetConfig and GetAllConfigs.
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"
#include "gameplay/config/LayoutConfigData.h"

namespace Zintar {

class LayoutConfigModel : public ConfigModel<LayoutConfigData> {
public:
    using ConfigModel::ConfigModel;

    const std::vector<LayoutConfigData>& GetAllLayoutConfigs() const { return configs_; }
    // The first cached row whose id equals `id` exactly; nullptr when none has it.
    const LayoutConfigData* GetLayoutConfigById(const std::string& id) const;
};

}  // namespace Zintar
