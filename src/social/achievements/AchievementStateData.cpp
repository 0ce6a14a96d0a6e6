/*
 * Converts the achievement state between JSON, two parallel lists and a lookup map. The lists are
 * the stored form, where the key and the record at the same index belong together, and Initialize
 * builds the map from them. Reading therefore ends with Initialize, while writing uses the lists
 * alone, so an entry put only into the map would not be saved. The map holds the same record
 * objects as the lists, so progress changed through one shows in the other.
 */
#include "social/achievements/AchievementStateData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace Zintar {

namespace {

// A missing or null key leaves the field at its default; a value of the wrong type throws from
// get_to.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

void to_json(nlohmann::json& json, const AchievementTrackerData& data) {
    json = nlohmann::json{{"id", data.id}, {"progress", data.progress}, {"isDone", data.isDone}};
}

void from_json(const nlohmann::json& json, AchievementTrackerData& data) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "AchievementTrackerData is not a JSON object", &json);
    // Filled apart and moved in at the end, so a throw halfway leaves the caller's data unchanged.
    AchievementTrackerData read;
    Read(json, "id", read.id);
    Read(json, "progress", read.progress);
    Read(json, "isDone", read.isDone);
    data = std::move(read);
}

void AchievementStateData::Initialize() {
    achievements.clear();
    // Lists of unequal length are paired up to the shorter one: three keys and two values give two
    // pairs.
    const std::size_t pairs = std::min(achievementKeys.size(), achievementValues.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        if (!achievementValues[i]) continue;
        // emplace does not overwrite, so for a repeated key the first record stays.
        achievements.emplace(achievementKeys[i], achievementValues[i]);
    }
}

std::string AchievementStateData::ToLogString() const {
    std::string text = "[achievements={";
    bool first = true;
    for (const auto& [key, record] : achievements) {
        if (!first) text += ", ";
        first = false;
        // A null record is printed as "null" and not dereferenced.
        text += "[" + key + ", " + (record ? nlohmann::json(*record).dump() : std::string("null")) + "]";
    }
    return text + "}]";
}

std::unique_ptr<IStateData> AchievementStateData::Clone() const {
    auto copy = std::make_unique<AchievementStateData>(*this);
    // Rebuilds the copy's map from its lists, so an entry present only in the source's map is not
    // carried over.
    copy->Initialize();
    return copy;
}

void to_json(nlohmann::json& json, const AchievementStateData& data) {
    nlohmann::json values = nlohmann::json::array();
    // A null record is written as JSON null and not left out, which would shift every later record
    // onto the wrong key.
    for (const auto& record : data.achievementValues) values.push_back(record ? nlohmann::json(*record) : nlohmann::json());
    json = nlohmann::json{{"achievementKeys", data.achievementKeys}, {"achievementValues", std::move(values)}};
}

void from_json(const nlohmann::json& json, AchievementStateData& data) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "AchievementStateData row is not a JSON object", &json);
    AchievementStateData read;
    Read(json, "achievementKeys", read.achievementKeys);
    const auto values = json.find("achievementValues");
    // A missing or non-array value leaves the list empty, and Initialize then yields an empty map.
    if (values != json.end() && values->is_array()) {
        for (const auto& value : *values) {
            auto record = std::make_shared<AchievementTrackerData>();
            if (value.is_null()) {
                // The list's size before the push is the index of this value, so a null in third
                // place takes its id from achievementKeys[2]. The fresh record keeps the later
                // pairs aligned and gives the key a usable entry.
                const std::size_t at = read.achievementValues.size();
                if (at < read.achievementKeys.size()) record->id = read.achievementKeys[at];
            } else {
                *record = value.get<AchievementTrackerData>();
            }
            read.achievementValues.push_back(std::move(record));
        }
    }
    // Has to follow both lists, since the map is built from them and is not itself in the JSON.
    read.Initialize();
    data = std::move(read);
}

}  // namespace Zintar
