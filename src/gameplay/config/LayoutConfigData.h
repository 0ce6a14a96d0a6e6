#pragma once
// A room layout: a row of "layout_config" (one JSON blob keyed by field name):
// where the obstacles, touch areas (seats and the safe zone) and decorations
// stand, each with the kind that picks its template from the level's visual
// style. The touch area whose id is the level's safe-zone id is the safe zone.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "gameplay/config/LocatorDescription.h"

namespace Zintar {

class LayoutConfigData final : public ConfigData<LayoutConfigData> {
public:
    std::string id;
    // The style the layout was made for; the level build takes the level's own.
    std::string visualStyle;
    std::vector<LocatorDescription> obstacleDescriptions;
    std::vector<LocatorDescription> touchAreaDescriptions;
    // Not used by the level build (the background comes from the visual style).
    LocatorDescription background;
    std::vector<LocatorDescription> decorationDescriptions;

    std::string GetTableName() const override { return "layout_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "LayoutConfigData: id:" + id; }
    bool IsBlob() const override { return true; }
};

void to_json(nlohmann::json& json, const LayoutConfigData& data);
void from_json(const nlohmann::json& json, LayoutConfigData& data);

}  // namespace Zintar
