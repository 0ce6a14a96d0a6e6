#pragma once
// A watcher: a row of "watcher_config" (one JSON blob keyed by field name): its
// look (the key into the visual style's watcherToChoices) and its weighted
// choices of normal and alert beams, by watcher_beam_config id. Also
// WatcherBeamDescription, the resolved form a beam draws from.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "gameplay/config/WatcherBeamConfigData.h"
#include "gameplay/config/WeightedItem.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

class WatcherConfigData final : public ConfigData<WatcherConfigData> {
public:
    std::string id;
    std::string visualName;
    std::vector<WeightedItem> normalBeams;
    std::vector<WeightedItem> alertBeams;
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;

    std::string GetTableName() const override { return "watcher_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "WatcherConfigData"; }
    bool IsBlob() const override { return true; }
};

void to_json(nlohmann::json& json, const WatcherConfigData& data);
void from_json(const nlohmann::json& json, WatcherConfigData& data);

// One beam a watcher may open: its relative chance and its own copy of the beam row.
class WatcherBeamDescription {
public:
    float weight = 1.0f;
    WatcherBeamConfigData config;
};

}  // namespace Zintar
