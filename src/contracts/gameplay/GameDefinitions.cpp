/*
 * Defines the fixed grade and popup tables and the process-wide state that callers read and write
 * through references. Each mutable value lives in a function-local static, created on first call,
 * so it is ready even when used during static initialisation. The objective texts start empty and
 * need AddObjectives before they can be read.
 */
#include "contracts/gameplay/GameDefinitions.h"

#include <algorithm>

namespace Zintar {

// The position is the star count, so the order matters and Grade depends on it.
const std::array<std::string, 4> GameDefinitions::votes = {"C", "B", "A", "A+"};

const std::array<std::string, 12> GameDefinitions::modalityPopupsForPoolMap = {
    "Prefabs/Popup/Map/PreLevelPopup",
    "Prefabs/Popup/Map/SettingsPopup",
    "Prefabs/Popup/Map/Shop",
    "Prefabs/Popup/Map/CharacterSelectionPopup",
    "Prefabs/Popup/Map/RateUsPopUp",
    "Prefabs/Popup/Map/DailyRewardPopUp",
    "Prefabs/Popup/Map/PromptPopup",
    "Prefabs/Facebook/ModalFacebookPermissionPopup",
    "Prefabs/Popup/Map/CreditsPanel",
    "Prefabs/Popup/Map/AllCharactersPopUp",
    "Prefabs/Popup/UnlockDoor",
    "Prefabs/Popup/Map/SelectHeroPopup",
};

const std::array<std::string, 5> GameDefinitions::modalityPopupsForPoolLevel = {
    "Prefabs/Popup/Level/PausePanel",
    "Prefabs/Popup/Level/ReviveScreen",
    "Prefabs/Popup/Level/EndScreen",
    "Prefabs/Popup/Level/BigCountdown",
    "Prefabs/Popup/Level/PrelevelBooster",
};

std::map<GameDefinitions::GameModes, std::string>& GameDefinitions::objectives() {
    static std::map<GameModes, std::string> texts;
    return texts;
}

void GameDefinitions::AddObjectives() {
    auto& texts = objectives();
    // Emptiness is the only test, so a table with even one entry is not completed. Reading a mode
    // with operator[] before this call would insert an empty text and make the fill be skipped.
    if (!texts.empty()) return;
    // Two texts carry the typographic apostrophe (U+2019), one the plain one.
    texts.emplace(GameModes::BASIC, "Get at least a B!");
    texts.emplace(GameModes::ANGER_MANAGEMENT, "Don\u2019t anger anyone");
    texts.emplace(GameModes::BELLY_RUMBLE, "Don\u2019t stop cheating!");
    texts.emplace(GameModes::FIRST_TO_FINISH, "Don't let anyone leave!");
    texts.emplace(GameModes::NOWHERE_TO_RUN, "No sitting back down!");
    texts.emplace(GameModes::RIOT, "Make all students angry!");
    texts.emplace(GameModes::EVENT_MODE, "Cheat cheat cheat!");
}

// The returned reference is the storage itself: assigning to it changes the selection for every
// later caller.
GameDefinitions::Cheaters& GameDefinitions::selectedCheater() {
    static Cheaters selected = Cheaters::NONE;
    return selected;
}

const std::string& GameDefinitions::Grade(int stars) {
    // Clamping keeps the index inside the table: 5 stars become 3 and give "A+", -1 becomes 0 and
    // gives "C". The size is cast to int so that all three clamp arguments have one type.
    return votes[static_cast<std::size_t>(std::clamp(stars, 0, static_cast<int>(votes.size()) - 1))];
}

bool& GameDefinitions::sharedImageHolderLoaded() {
    static bool loaded = false;
    return loaded;
}

// Writes through the same references the callers use, so references they already hold see the
// reset values. The constant tables need no reset.
void GameDefinitions::ResetForTests() {
    selectedCheater() = Cheaters::NONE;
    objectives().clear();
    sharedImageHolderLoaded() = false;
}

std::string ToString(GameDefinitions::Cheaters cheater) {
    switch (cheater) {
        case GameDefinitions::Cheaters::NONE: return "NONE";
        case GameDefinitions::Cheaters::DUSKO: return "DUSKO";
        case GameDefinitions::Cheaters::VOSSA: return "VOSSA";
    }
    return std::to_string(static_cast<int>(cheater));
}

std::string ToString(GameDefinitions::GameModes mode) {
    using M = GameDefinitions::GameModes;
    switch (mode) {
        case M::BASIC: return "BASIC";
        case M::ANGER_MANAGEMENT: return "ANGER_MANAGEMENT";
        case M::FIRST_TO_FINISH: return "FIRST_TO_FINISH";
        case M::NOWHERE_TO_RUN: return "NOWHERE_TO_RUN";
        case M::BELLY_RUMBLE: return "BELLY_RUMBLE";
        case M::RIOT: return "RIOT";
        case M::EVENT_MODE: return "EVENT_MODE";
    }
    // No default case stands in the switch; a number without a member, such as 9, falls through to
    // here and gives "9".
    return std::to_string(static_cast<int>(mode));
}

}  // namespace Zintar
