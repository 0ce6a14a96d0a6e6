/*
 * Converts the identity record to and from JSON, maps networks to their id fields and names to
 * networks, and builds a log line. Reading fills a fresh record key by key and hands it over in
 * one step at the end, so the target never holds a mix of old and new values.
 */
#include "social/state/SocialStateData.h"

#include <nlohmann/json.hpp>

namespace Zintar {

namespace {
// Leaves out as it is unless the key holds a string; a number under "playerId", say, is ignored
// and the default text stays.
void ReadText(const nlohmann::json& json, const char* key, std::string& out) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string()) out = it->get<std::string>();
}
}  // namespace

std::string SocialStateData::GetNetworkUserId(SocialNetwork network) const {
    switch (network) {
        case SocialNetwork::Facebook: return facebookId;
        case SocialNetwork::GameCenter: return gameCenterId;
        case SocialNetwork::PlayServices: return googlePlayId;
        default: return {};
    }
}

SocialNetwork SocialStateData::GetNetworkFromString(const std::string& name) {
    if (name == "Facebook") return SocialNetwork::Facebook;
    if (name == "GameCenter") return SocialNetwork::GameCenter;
    if (name == "PlayServices") return SocialNetwork::PlayServices;
    return SocialNetwork::NoNetwork;
}

std::string SocialStateData::ToLogString() const {
    std::string listed;
    // Properties that print as a and b are listed as "a, b": the comma goes in only once listed
    // holds text.
    for (const auto& property : properties) listed += (listed.empty() ? "" : ", ") + property.ToString();
    // The e-mail and the profile image are left out of the line.
    return "SocialStateData: PlayerID: " + playerId + ", PlayerName: " + playerName + ", FacebookId: " + facebookId +
           ", FacebookName: " + facebookName + ", GameCenterId: " + gameCenterId + ", GooglePlayeId:" + googlePlayId +
           ", Properties: " + listed;
}

void to_json(nlohmann::json& json, const SocialStateData& data) {
    json = nlohmann::json{{"playerId", data.playerId},         {"playerName", data.playerName},
                          {"facebookId", data.facebookId},     {"facebookName", data.facebookName},
                          {"gameCenterId", data.gameCenterId}, {"googlePlayId", data.googlePlayId},
                          {"email", data.email},               {"profileImage", data.profileImage},
                          {"properties", data.properties}};
}

void from_json(const nlohmann::json& json, SocialStateData& data) {
    SocialStateData read;
    if (json.is_object()) {
        ReadText(json, "playerId", read.playerId);
        ReadText(json, "playerName", read.playerName);
        ReadText(json, "facebookId", read.facebookId);
        ReadText(json, "facebookName", read.facebookName);
        ReadText(json, "gameCenterId", read.gameCenterId);
        ReadText(json, "googlePlayId", read.googlePlayId);
        ReadText(json, "email", read.email);
        // The nested readers run only on the matching JSON kind, so a null under either key keeps
        // the default.
        if (auto it = json.find("profileImage"); it != json.end() && it->is_object()) it->get_to(read.profileImage);
        if (auto it = json.find("properties"); it != json.end() && it->is_array()) it->get_to(read.properties);
    }
    // Reached only when the nested reads did not throw; a read that throws leaves data as it was.
    data = std::move(read);
}

}  // namespace Zintar
