/*
 * Converts a leaderboard line to and from JSON and formats it for display as text. Reading goes
 * through a local line, so a throw part way leaves the caller's line unchanged.
 */
#include "social/leaderboards/LeaderboardPlayerData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    // Numbers are converted to the field's type, so a score of 12.7 is stored as 12, while a text
    // in its place throws.
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

std::string LeaderboardPlayerData::ToString() const {
    return engine::TextFormat::Format("[LeaderboardPlayerData: playerId={0}, score={1}, rank={2}, playerName={3}]",
                                      playerId, score, rank, playerName);
}

void to_json(nlohmann::json& json, const LeaderboardPlayerData& data) {
    json = nlohmann::json{
        {"playerId", data.playerId}, {"score", data.score}, {"rank", data.rank}, {"playerName", data.playerName}};
}

void from_json(const nlohmann::json& json, LeaderboardPlayerData& data) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a leaderboard line is not a JSON object", &json);
    // Starting from a new line means a missing score becomes 0 rather than keeping the target's
    // old one.
    LeaderboardPlayerData read;
    Read(json, "playerId", read.playerId);
    Read(json, "score", read.score);
    Read(json, "rank", read.rank);
    Read(json, "playerName", read.playerName);
    data = read;
}

}  // namespace Zintar
