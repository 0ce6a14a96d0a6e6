/*
 * Converts the settings record to a log line and to and from JSON.
 */
#include "presentation/settings/SettingsStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"

namespace Zintar {
namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string SettingsStateData::ToLogString() const {
    return std::string("SettingsStateData: Sound:") + Flag(sound) + ", Music:" + Flag(music) +
           ", Vibration:" + Flag(vibration) + ", NoAds:" + Flag(noAds) +
           ",\n\tProperties:" + ICollectionExtensions::ArrayString(properties);
}

void to_json(nlohmann::json& json, const SettingsStateData& data) {
    // The language starts as null and is replaced below when set, so its key is present either
    // way.
    json = nlohmann::json{{"sound", data.sound},   {"music", data.music}, {"vibration", data.vibration},
                          {"noAds", data.noAds},   {"language", nullptr}, {"properties", data.properties}};
    if (data.language) json["language"] = *data.language;
}

void from_json(const nlohmann::json& json, SettingsStateData& data) {
    // Reading goes into a fresh record that replaces the target only at the end. A value of the
    // wrong type throws and leaves the target as it was, and missing keys take defaults, not the
    // target's old values: {"sound": false} gives sound off, music on and noAds false.
    SettingsStateData read;
    if (json.contains("sound")) json.at("sound").get_to(read.sound);
    if (json.contains("music")) json.at("music").get_to(read.music);
    if (json.contains("vibration")) json.at("vibration").get_to(read.vibration);
    if (json.contains("noAds")) json.at("noAds").get_to(read.noAds);
    // Null counts as absent here, since converting null to a string would throw.
    if (json.contains("language") && !json.at("language").is_null())
        read.language = json.at("language").get<std::string>();
    if (json.contains("properties") && !json.at("properties").is_null())
        json.at("properties").get_to(read.properties);
    data = std::move(read);
}

}  // namespace Zintar
