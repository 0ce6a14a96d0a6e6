/*
 * Converts a leaderboard config row to and from JSON. Reading fills a fresh row and moves it into
 * the target last, so a throw leaves the target as it was.
 */
#include "social/leaderboards/LeaderboardConfigData.h"

#include <nlohmann/json.hpp>


namespace Zintar {

namespace {

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    // A present value of the wrong kind, such as a number for a text field, makes get_to throw.
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

void to_json(nlohmann::json& json, const LeaderboardConfigData& data) {
    json = nlohmann::json{
        {"id", data.id}, {"name", data.name}, {"leaderboardId", data.leaderboardId}, {"store", data.store}};
}

void from_json(const nlohmann::json& json, LeaderboardConfigData& data) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "LeaderboardConfigData row is not a JSON object", &json);
    LeaderboardConfigData read;
    Read(json, "id", read.id);
    Read(json, "name", read.name);
    Read(json, "leaderboardId", read.leaderboardId);
    Read(json, "store", read.store);
    data = std::move(read);
}

}  // namespace Zintar
