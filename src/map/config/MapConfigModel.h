#pragma once
// The config model of "map_config".
#include <memory>
#include <string>

#include "data/models/ConfigModel.h"
#include "map/config/MapConfigData.h"

namespace Zintar {

class MapConfigModel : public ConfigModel<MapConfigData> {
public:
    using ConfigModel::ConfigModel;

    // A copy of the first row with that id; none when there is no such row.
    std::shared_ptr<MapConfigData> GetMapConfigById(const std::string& id) const;
};

}  // namespace Zintar
