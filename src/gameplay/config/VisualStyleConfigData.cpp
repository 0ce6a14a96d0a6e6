/*
 * Converts a visual style row to and from one JSON object, with the choice maps written as nested
 * objects of name arrays. Both directions spell out the same ten keys, so a field added to one has
 * to be added to the other.
 */
#include "gameplay/config/VisualStyleConfigData.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

void to_json(nlohmann::json& json, const VisualStyleConfigData& data) {
    // A patronToChoices map from "a" to the names "x" and "y" is written as "patronToChoices":
    // {"a": ["x", "y"]}.
    json = nlohmann::json{{"id", data.id},
                          {"obstaclesToChoices", data.obstaclesToChoices},
                          {"touchPositionsToChoices", data.touchPositionsToChoices},
                          {"background", data.background},
                          {"principaChoices", data.principaChoices},
                          {"patronToChoices", data.patronToChoices},
                          {"watcherToChoices", data.watcherToChoices},
                          {"safeZoneChoices", data.safeZoneChoices},
                          {"decorationToChoices", data.decorationToChoices},
                          {"foodToChoices", data.foodToChoices}};
}

void from_json(const nlohmann::json& json, VisualStyleConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "VisualStyleConfigData row");
    // The reads fill a fresh row that is moved over at the end, so a throw midway leaves `data` as
    // it was, and a missing key gives an empty field instead of the old value.
    VisualStyleConfigData read;
    Read(json, "id", read.id);
    Read(json, "obstaclesToChoices", read.obstaclesToChoices);
    Read(json, "touchPositionsToChoices", read.touchPositionsToChoices);
    Read(json, "background", read.background);
    Read(json, "principaChoices", read.principaChoices);
    Read(json, "patronToChoices", read.patronToChoices);
    Read(json, "watcherToChoices", read.watcherToChoices);
    Read(json, "safeZoneChoices", read.safeZoneChoices);
    Read(json, "decorationToChoices", read.decorationToChoices);
    Read(json, "foodToChoices", read.foodToChoices);
    data = std::move(read);
}

}  // namespace Zintar
