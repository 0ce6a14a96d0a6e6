#pragma once
// The map record: one row of "map_config" (the game reads only "Default"):
// the level ids of all doors in play order, the gift-box unlocks and
// graduation-cap doors by level id, and the end screen's picture names.
// The row travels to and from the server wrapped.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"

namespace Zintar {

class MapConfigData final : public ConfigData<MapConfigData> {
public:
    std::string id;
    // Level config ids in play order; a level's number is its index + 1.
    std::vector<std::string> levelNames;
    // Level id -> item group id of the gift box on that level's station.
    std::map<std::string, std::string> unlocks;
    // Level id -> corridor door item id whose graduation cap that level awards.
    std::map<std::string, std::string> unlockDoorPoints;
    std::vector<std::string> threeStarWinsImageNames;
    std::vector<std::string> lessThanThreeStarWinsImageNames;
    std::vector<std::string> loseOnAllPatronsLeftImageNames;
    std::vector<std::string> loseOnObjectiveFailedImageNames;
    std::vector<std::string> loseOnTimeOutImageNames;
    std::vector<std::string> loseOnBustedImageNames;
    std::vector<std::string> quitImageNames;

    std::string GetTableName() const override { return "map_config"; }
    std::string GetId() const override { return id; }
    // "MapConfigData: id:" followed by the id.
    std::string ToLogString() const override { return "MapConfigData: id:" + id; }
    bool IsBlob() const override { return true; }
};

// JSON: the field names as keys; missing or null keys keep the defaults (empty).
void to_json(nlohmann::json& json, const MapConfigData& data);
void from_json(const nlohmann::json& json, MapConfigData& data);

}  // namespace Zintar
