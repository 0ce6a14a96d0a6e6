/*
 * Converts a map row to and from JSON, with the same eleven keys in both directions. Writing puts
 * out every field, the empty ones too. Reading collects the values in a fresh record and hands it
 * to the target only after the last key.
 */
#include "map/config/MapConfigData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

namespace {

// A value of the wrong type is not skipped like a missing one: get_to throws, and the exception
// leaves from_json.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

void to_json(nlohmann::json& json, const MapConfigData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"levelNames", data.levelNames},
                          {"unlocks", data.unlocks},
                          {"unlockDoorPoints", data.unlockDoorPoints},
                          {"threeStarWinsImageNames", data.threeStarWinsImageNames},
                          {"lessThanThreeStarWinsImageNames", data.lessThanThreeStarWinsImageNames},
                          {"loseOnAllPatronsLeftImageNames", data.loseOnAllPatronsLeftImageNames},
                          {"loseOnObjectiveFailedImageNames", data.loseOnObjectiveFailedImageNames},
                          {"loseOnTimeOutImageNames", data.loseOnTimeOutImageNames},
                          {"loseOnBustedImageNames", data.loseOnBustedImageNames},
                          {"quitImageNames", data.quitImageNames}};
}

void from_json(const nlohmann::json& json, MapConfigData& data) {
    // find() on an array or a string just reports nothing found, so without this check such a row
    // would read as a record with all fields empty.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "MapConfigData row is not a JSON object", &json);
    MapConfigData read;
    Read(json, "id", read.id);
    Read(json, "levelNames", read.levelNames);
    Read(json, "unlocks", read.unlocks);
    Read(json, "unlockDoorPoints", read.unlockDoorPoints);
    Read(json, "threeStarWinsImageNames", read.threeStarWinsImageNames);
    Read(json, "lessThanThreeStarWinsImageNames", read.lessThanThreeStarWinsImageNames);
    Read(json, "loseOnAllPatronsLeftImageNames", read.loseOnAllPatronsLeftImageNames);
    Read(json, "loseOnObjectiveFailedImageNames", read.loseOnObjectiveFailedImageNames);
    Read(json, "loseOnTimeOutImageNames", read.loseOnTimeOutImageNames);
    Read(json, "loseOnBustedImageNames", read.loseOnBustedImageNames);
    Read(json, "quitImageNames", read.quitImageNames);
    // Replaces the whole record: a key absent from the row ends up empty even if data held a value
    // before.
    data = std::move(read);
}

}  // namespace Zintar
