#pragma once
// The player's settings row "settingsState". Its sound and music flags are
// the player's wishes as stored with the account; the sound layers' own mute
// flags live in the preferences and are not kept in step with them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "data/util/GenericPropertyData.h"

namespace Zintar {

class SettingsStateData final : public StateData<SettingsStateData> {
public:
    bool sound = true;
    bool music = true;
    bool vibration = true;
    bool noAds = false;
    std::optional<std::string> language;
    std::vector<GenericPropertyData> properties;

    std::string GetStateName() const override { return "settingsState"; }
    // The four flags and the properties; the language is not shown.
    std::string ToLogString() const override;
};

// JSON: the field names as keys; a missing key keeps its default, the
// language absent as null.
void to_json(nlohmann::json& json, const SettingsStateData& data);
void from_json(const nlohmann::json& json, SettingsStateData& data);

}  // namespace Zintar
