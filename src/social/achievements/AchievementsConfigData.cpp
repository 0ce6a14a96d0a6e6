/*
 * Converts an achievement row to and from JSON and to a log text. Reading insists on a JSON
 * object, fills a fresh row key by key through Read, and then moves that row into the target.
 */
#include "social/achievements/AchievementsConfigData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

namespace {

// Leaves the field as it is when the key is absent or null, so the default of a fresh row stands;
// a value that cannot convert to the field's type throws.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

std::string AchievementsConfigData::ToLogString() const {
    return "{ Achievement: id:" + id + " name:" + name + " achievementId:" + achievementId +
           "progress:" + std::to_string(progress) + " store:" + store + "}";
}

void to_json(nlohmann::json& json, const AchievementsConfigData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"name", data.name},
                          {"achievementId", data.achievementId},
                          {"progress", data.progress},
                          {"store", data.store}};
}

void from_json(const nlohmann::json& json, AchievementsConfigData& data) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "AchievementsConfigData row is not a JSON object", &json);
    AchievementsConfigData read;
    Read(json, "id", read.id);
    Read(json, "name", read.name);
    Read(json, "achievementId", read.achievementId);
    Read(json, "progress", read.progress);
    Read(json, "store", read.store);
    // The target is assigned last, so an exception from an earlier field leaves it unchanged.
    data = std::move(read);
}

}  // namespace Zintar
