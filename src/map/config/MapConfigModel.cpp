/*
 * Finds a map row by scanning the model's rows in order and returns a copy.
 */
#include "map/config/MapConfigModel.h"

namespace Zintar {

std::shared_ptr<MapConfigData> MapConfigModel::GetMapConfigById(const std::string& id) const {
    for (const auto& config : configs_)
        if (config.id == id) return std::make_shared<MapConfigData>(config);
    return nullptr;
}

}  // namespace Zintar
