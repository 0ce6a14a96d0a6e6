#pragma once
// How a level looks: a row of "visual_style_config" (one JSON blob keyed by
// field name). Every "choices" value lists object template names, each loaded
// from "Prefabs/" followed by the name; the level build draws one uniformly.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class VisualStyleConfigData final : public ConfigData<VisualStyleConfigData> {
public:
    using Choices = std::map<std::string, std::vector<std::string>>;

    std::string id;
    // Layout obstacle item name -> candidate templates.
    Choices obstaclesToChoices;
    // Layout touch-area item name -> candidate seat templates.
    Choices touchPositionsToChoices;
    // The room template (background, doors, watcher and principal anchors).
    std::string background;
    std::vector<std::string> principaChoices;
    // A patron row's visual -> candidate patron templates.
    Choices patronToChoices;
    // A watcher row's visualName -> candidate watcher templates.
    Choices watcherToChoices;
    std::vector<std::string> safeZoneChoices;
    Choices decorationToChoices;
    // Food name -> candidate food visuals (for the hero).
    Choices foodToChoices;

    std::string GetTableName() const override { return "visual_style_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "VisualStyleConfigData"; }
    bool IsBlob() const override { return true; }
};

void to_json(nlohmann::json& json, const VisualStyleConfigData& data);
void from_json(const nlohmann::json& json, VisualStyleConfigData& data);

}  // namespace Zintar
