/*
 * Renders the map row as log text and converts it to and from JSON. Two macro lists name the
 * fields, and both JSON directions expand the same lists, so a written key and a read key cannot
 * drift apart. The hero choice stays outside them because it is written through a cast to its
 * number.
 */
#include "economy/levels/MapStateData.h"

#include <nlohmann/json.hpp>

#include "economy/catalogue/RecordJson.h"

namespace Zintar {

namespace {

std::string Join(const std::vector<std::string>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ",";
        text += list[i];
    }
    return text;
}

// The comma follows each number, the last one included: 3 and 7 give "3,7,", whereas Join puts
// commas only between entries.
std::string EachFollowedByComma(const std::vector<std::int32_t>& list) {
    if (list.empty()) return "Never Showed";
    std::string text;
    for (const auto level : list) text += std::to_string(level) + ",";
    return text;
}

}  // namespace

std::string MapStateData::ToLogString() const {
    return "Map State: unlocked = " + Join(unlocked) + " \n pickedHardCurrenciesForDoorsLogStr: " +
           Join(pickedHardCurrenciesForDoors) + " \n Unlocked Doors in Corridor: " + Join(unlockedDoorsInCorridor) +
           "  \n FB showed : " + EachFollowedByComma(fbshowed) + " at levels.  \n Rate US showed : " +
           EachFollowedByComma(rateusshowed) + " at levels.";
}

// Lists first (null entries are dropped when read), then the single values.
#define ZINTAR_MAP_STATE_LISTS(X)                                                                                     \
    X(unlocked) X(unlockedDoorsInCorridor) X(unlockedHUDButtons) X(pickedHardCurrenciesForDoors) X(fbshowed)          \
    X(rateusshowed) X(freeRevivesUsedInLevels) X(gatesUnlockedWithCurrency) X(levelsWithFinishedPinAnimation)
// A new field of MapStateData must join one of these two lists, or it is neither written nor read
// and returns to its default after a reload.
#define ZINTAR_MAP_STATE_VALUES(X)                                                                                    \
    X(tutorialFirstPowerupUpgradeShown) X(tutorialFirstOpenCharacterSelection) X(tutorialGoToCorridorShown)           \
    X(tutorialCheckNextDoorInCorridorShown) X(tutorialClickOnFirstDoorInCorridorShown) X(tutorialFirstEventShown)     \
    X(dayOfYearLastVideoBrenn) X(introVideoShowed) X(tutorialMysteryBoxShown) X(tutorialLifesOnMapShown)              \
    X(selectHeroPopupShown) X(LevelIndexPositionOfPin)

void to_json(nlohmann::json& json, const MapStateData& data) {
    json = nlohmann::json::object();
// The field's own name becomes the key, so fbshowed expands to json["fbshowed"] = data.fbshowed.
// Renaming a field therefore renames its key, and rows saved under the old one would read as the
// default.
#define ZINTAR_WRITE(field) json[#field] = data.field;
    ZINTAR_MAP_STATE_LISTS(ZINTAR_WRITE)
    ZINTAR_MAP_STATE_VALUES(ZINTAR_WRITE)
#undef ZINTAR_WRITE
    json["selectedChar"] = static_cast<int>(data.selectedChar);
}

void from_json(const nlohmann::json& json, MapStateData& data) {
    RecordJson::RequireObject(json, "MapStateData");
    // Reading into a fresh row keeps old values of the target from surviving under missing keys,
    // and a failed read from changing it halfway.
    MapStateData read;
#define ZINTAR_READ_LIST(field) RecordJson::ReadList(json, #field, read.field);
#define ZINTAR_READ(field) RecordJson::Read(json, #field, read.field);
    ZINTAR_MAP_STATE_LISTS(ZINTAR_READ_LIST)
    ZINTAR_MAP_STATE_VALUES(ZINTAR_READ)
#undef ZINTAR_READ
#undef ZINTAR_READ_LIST
    RecordJson::Read(json, "selectedChar", read.selectedChar);
    data = std::move(read);
}

#undef ZINTAR_MAP_STATE_LISTS
#undef ZINTAR_MAP_STATE_VALUES

}  // namespace Zintar
