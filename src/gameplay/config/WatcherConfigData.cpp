/*
 * Reads and writes a watcher row as one JSON object. The beam, asset and property lists become
 * arrays whose elements go through their own type's conversion, such as WeightedItem for the
 * beams.
 */
#include "gameplay/config/WatcherConfigData.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

void to_json(nlohmann::json& json, const WatcherConfigData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"visualName", data.visualName},
                          {"normalBeams", data.normalBeams},
                          {"alertBeams", data.alertBeams},
                          {"assets", data.assets},
                          {"properties", data.properties}};
}

void from_json(const nlohmann::json& json, WatcherConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "WatcherConfigData row");
    // A list whose key is missing ends up empty, since the fresh row replaces all of `data`.
    WatcherConfigData read;
    Read(json, "id", read.id);
    Read(json, "visualName", read.visualName);
    Read(json, "normalBeams", read.normalBeams);
    Read(json, "alertBeams", read.alertBeams);
    Read(json, "assets", read.assets);
    Read(json, "properties", read.properties);
    data = std::move(read);
}

}  // namespace Zintar
