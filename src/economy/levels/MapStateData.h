#pragma once
// The meta-game's remembered facts outside the levels: the player-state row "mapState".
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "contracts/gameplay/GameDefinitions.h"

namespace Zintar {

class MapStateData final : public StateData<MapStateData> {
public:
    // Item group ids unlocked from the map.
    std::vector<std::string> unlocked;
    // Item ids of the open corridor doors.
    std::vector<std::string> unlockedDoorsInCorridor;
    // Names of the map's HUD buttons already revealed (UIMap::UIMapButtons names).
    std::vector<std::string> unlockedHUDButtons;
    // One door item id per hard-currency pickup collected for that door (repeats allowed).
    std::vector<std::string> pickedHardCurrenciesForDoors;
    std::vector<std::int32_t> fbshowed;
    std::vector<std::int32_t> rateusshowed;
    std::vector<std::string> freeRevivesUsedInLevels;
    std::vector<std::int32_t> gatesUnlockedWithCurrency;
    std::vector<std::int32_t> levelsWithFinishedPinAnimation;
    bool tutorialFirstPowerupUpgradeShown = false;
    bool tutorialFirstOpenCharacterSelection = false;
    bool tutorialGoToCorridorShown = false;
    bool tutorialCheckNextDoorInCorridorShown = false;
    bool tutorialClickOnFirstDoorInCorridorShown = false;
    bool tutorialFirstEventShown = false;
    // Day of the year (1 to 366) of the last daily Brenn video; 0 = never.
    std::int32_t dayOfYearLastVideoBrenn = 0;
    bool introVideoShowed = false;
    bool tutorialMysteryBoxShown = false;
    bool tutorialLifesOnMapShown = false;
    bool selectHeroPopupShown = false;
    // The highest level index at which the map pin has stood.
    std::int32_t LevelIndexPositionOfPin = 0;
    // A hero choice the row carries for the server's copy of the player: kept, loaded and
    // written back unchanged; the current hero lives in GameDefinitions::selectedCheater.
    GameDefinitions::Cheaters selectedChar = GameDefinitions::Cheaters::DUSKO;

    std::string GetStateName() const override { return "mapState"; }
    std::string ToLogString() const override;
    // Clone (StateData) copies every field; the lists are new lists of the same entries.
};

// JSON: the field names as keys, selectedChar as its number; missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const MapStateData& data);
void from_json(const nlohmann::json& json, MapStateData& data);

}  // namespace Zintar
