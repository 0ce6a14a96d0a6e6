/*
 * Answers questions about the player's map row and changes it one fact at a time. Plain queries
 * read through Row(), while setters hand ChangeAndSave their own name and a small function that
 * edits the row. List facts are recorded by appending and found by linear search; flags and single
 * numbers are overwritten. The energy check and the count of finished levels rely on the injected
 * models, so Inject has to run first; without them they log an error and fall back to a default.
 */
#include "economy/levels/MapStateModel.h"

#include <algorithm>
#include <limits>

#include "contracts/gameplay/Game.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void MapStateModel::Inject(ioc::Injector& in) {
    // This method stands in for the base class's Inject, so the base must be called explicitly or
    // its own dependencies would not be requested.
    StateModel::Inject(in);
    in.Into(generalParameters);
    in.Into(levelStateModel);
    in.Into(mapConfigModel);
}

// Spares the queries a null check: while no row is loaded they see the shared default row, with
// empty lists, false flags and pin index 0. Use the reference at once and do not keep it across a
// change, since it may point into the row that data_ holds.
const MapStateData& MapStateModel::Row() const {
    static const MapStateData defaults;
    return data_ ? *data_ : defaults;
}

bool MapStateModel::ItemIsUnlocked(const std::string& groupId) const { return Contains(Row().unlocked, groupId); }

void MapStateModel::AddToUnlocked(const std::string& groupId) {
    // The function captures groupId by reference, as other setters here do with their arguments,
    // so it must run before this call returns and must not be stored for later.
    ChangeAndSave("AddToUnlocked", [&](MapStateData& row) { row.unlocked.push_back(groupId); });
}

bool MapStateModel::DoorIsUnlocked(const std::string& itemID) const {
    return Contains(Row().unlockedDoorsInCorridor, itemID);
}

void MapStateModel::AddToUnlockedDoors(const std::string& itemID) {
    ChangeAndSave("AddToUnlockedDoors", [&](MapStateData& row) { row.unlockedDoorsInCorridor.push_back(itemID); });
}

// Counts entries, not distinct doors. AddToUnlockedDoors appends without looking for the id, so
// adding one door twice raises this number by 2.
int MapStateModel::NumOfUnlockedDoors() const { return static_cast<int>(Row().unlockedDoorsInCorridor.size()); }

int MapStateModel::CountPickedHardCurrenciesForDoor(const std::string& itemID) const {
    const auto& picked = Row().pickedHardCurrenciesForDoors;
    // Repeats are the point of this list: with entries A, B, A the answer for A is 2, and for an
    // id not in the list it is 0.
    return static_cast<int>(std::count(picked.begin(), picked.end(), itemID));
}

void MapStateModel::AddToPickedHardCurrenciesForDoors(const std::string& itemID) {
    ChangeAndSave("AddToPickedHardCurrenciesForDoors",
                  [&](MapStateData& row) { row.pickedHardCurrenciesForDoors.push_back(itemID); });
}

bool MapStateModel::HudButtonIsUnlocked(const std::string& buttonName) const {
    return Contains(Row().unlockedHUDButtons, buttonName);
}

void MapStateModel::AddToUnlockedHudButtons(const std::string& buttonName) {
    ChangeAndSave("AddToUnlockedHudButtons", [&](MapStateData& row) { row.unlockedHUDButtons.push_back(buttonName); });
}

bool MapStateModel::FBShowedAtLevel(std::int32_t level) const { return Contains(Row().fbshowed, level); }

void MapStateModel::AddLevelIndexWhereFBookShowed(std::int32_t level) {
    ChangeAndSave("AddLevelIndexWhereFBookShowed", [&](MapStateData& row) { row.fbshowed.push_back(level); });
}

bool MapStateModel::RateUsShowedAtLevel(std::int32_t level) const { return Contains(Row().rateusshowed, level); }

void MapStateModel::AddLevelIndexWhereRateUsShowed(std::int32_t level) {
    ChangeAndSave("AddLevelIndexWhereRateUsShowed", [&](MapStateData& row) { row.rateusshowed.push_back(level); });
}

bool MapStateModel::IntroVideoIsDisplayed() const { return Row().introVideoShowed; }

// Takes the value to store, so unlike the tutorial setters, which write true, it can also clear
// the flag.
void MapStateModel::SetIntroVideoIsShowed(bool state) {
    ChangeAndSave("SetIntroVideoIsShowed", [&](MapStateData& row) { row.introVideoShowed = state; });
}

bool MapStateModel::IsTutorialFirstPowerupUpgradeShown() const { return Row().tutorialFirstPowerupUpgradeShown; }

// There is no check for a flag that is already set, so a repeated call goes through ChangeAndSave
// again.
void MapStateModel::SetTutorialFirstPowerupUpgradeShown() {
    ChangeAndSave("SetTutorialFirstPowerupUpgradeShown",
                  [](MapStateData& row) { row.tutorialFirstPowerupUpgradeShown = true; });
}

bool MapStateModel::IsTutorialFirstOpenCharacterSelectionShown() const {
    return Row().tutorialFirstOpenCharacterSelection;
}

void MapStateModel::SetTutorialFirstOpenCharacterSelectionShown() {
    ChangeAndSave("SetTutorialFirstOpenCharacterSelectionShown",
                  [](MapStateData& row) { row.tutorialFirstOpenCharacterSelection = true; });
}

bool MapStateModel::IsTutorialGoToCorridorShown() const { return Row().tutorialGoToCorridorShown; }

void MapStateModel::SetTutorialGoToCorridorShown() {
    ChangeAndSave("SetTutorialGoToCorridorShown", [](MapStateData& row) { row.tutorialGoToCorridorShown = true; });
}

bool MapStateModel::IsTutorialCheckNextDoorInCorridorShown() const {
    return Row().tutorialCheckNextDoorInCorridorShown;
}

void MapStateModel::SetTutorialCheckNextDoorInCorridorShown() {
    ChangeAndSave("SetTutorialCheckNextDoorInCorridorShown",
                  [](MapStateData& row) { row.tutorialCheckNextDoorInCorridorShown = true; });
}

bool MapStateModel::IsTutorialClickOnFirstDoorInCorridorShown() const {
    return Row().tutorialClickOnFirstDoorInCorridorShown;
}

void MapStateModel::SetTutorialClickOnFirstDoorInCorridorShown() {
    ChangeAndSave("SetTutorialClickOnFirstDoorInCorridorShown",
                  [](MapStateData& row) { row.tutorialClickOnFirstDoorInCorridorShown = true; });
}

bool MapStateModel::IsTutorialFirstEventShown() const { return Row().tutorialFirstEventShown; }

void MapStateModel::SetTutorialFirstEventShown() {
    ChangeAndSave("SetTutorialFirstEventShown", [](MapStateData& row) { row.tutorialFirstEventShown = true; });
}

bool MapStateModel::IsMysteryBoxTutorialShown() const { return Row().tutorialMysteryBoxShown; }

void MapStateModel::SetMysteryBoxTutorial() {
    ChangeAndSave("SetMysteryBoxTutorial", [](MapStateData& row) { row.tutorialMysteryBoxShown = true; });
}

bool MapStateModel::IsLifesOnMapTutorialShown() const { return Row().tutorialLifesOnMapShown; }

void MapStateModel::SetLifesOnMapTutorial() {
    ChangeAndSave("SetLifesOnMapTutorial", [](MapStateData& row) { row.tutorialLifesOnMapShown = true; });
}

bool MapStateModel::IsSelectHeroPopupShown() const { return Row().selectHeroPopupShown; }

void MapStateModel::SetSelectHeroPopupShown() {
    ChangeAndSave("SetSelectHeroPopupShown", [](MapStateData& row) { row.selectHeroPopupShown = true; });
}

bool MapStateModel::isBrennVideoUsedToday(std::int32_t dayOfYear) const {
    // A row that still holds the initial 0 matches no day from 1 to 366, so the answer is false
    // until a first video is recorded.
    return Row().dayOfYearLastVideoBrenn == dayOfYear;
}

void MapStateModel::setDayBrennVideoWatched(std::int32_t dayOfYear) {
    ChangeAndSave("setDayBrennVideoWatched", [&](MapStateData& row) { row.dayOfYearLastVideoBrenn = dayOfYear; });
}

bool MapStateModel::IsFreeReviveUsedInLevel(const std::string& levelID) const {
    return Contains(Row().freeRevivesUsedInLevels, levelID);
}

void MapStateModel::UseFreeReviveOnLevel(const std::string& levelID) {
    // Keeps each level at most once in the list through this method and skips a needless save when
    // the revive is already recorded.
    if (IsFreeReviveUsedInLevel(levelID)) return;
    ChangeAndSave("UseFreeReviveOnLevel", [&](MapStateData& row) { row.freeRevivesUsedInLevels.push_back(levelID); });
}

bool MapStateModel::IsGateUnlockedWithCurrency(std::int32_t index) const {
    return Contains(Row().gatesUnlockedWithCurrency, index);
}

void MapStateModel::SetGateUnlockedWithCurrency(std::int32_t index) {
    ChangeAndSave("SetGateUnlockedWithCurrency",
                  [&](MapStateData& row) { row.gatesUnlockedWithCurrency.push_back(index); });
}

bool MapStateModel::IsFinishedPinAnimation(std::int32_t level) const {
    return Contains(Row().levelsWithFinishedPinAnimation, level);
}

void MapStateModel::AddLevelWithFinishedPinAnimation(std::int32_t level) {
    ChangeAndSave("AddLevelWithFinishedPinAnimation",
                  [&](MapStateData& row) { row.levelsWithFinishedPinAnimation.push_back(level); });
}

std::int32_t MapStateModel::GetLastLevelIndexWithFinishedPinAnim() const {
    const auto& levels = Row().levelsWithFinishedPinAnimation;
    // The smallest 32-bit value marks "none yet". It lies below every real level index, 0
    // included, so a test for a later level still works. The early return also matters because
    // max_element on an empty list gives end(), which must not be dereferenced.
    if (levels.empty()) return std::numeric_limits<std::int32_t>::min();
    // Entries stand in the order they were added, so the highest has to be searched for: 4, 9, 7
    // gives 9, not 7.
    return *std::max_element(levels.begin(), levels.end());
}

std::int32_t MapStateModel::GetPositionOfPinLevelIndex() const { return Row().LevelIndexPositionOfPin; }

void MapStateModel::SetLasIndexLevelPositionOfPin(std::int32_t index) {
    // The pin index only moves forward. With 5 stored, 3 and 5 return without a save and 6 is
    // written. When no row is loaded there is nothing to compare with, and the call goes on to
    // ChangeAndSave.
    if (data_ && index <= data_->LevelIndexPositionOfPin) return;
    ChangeAndSave("SetLasIndexLevelPositionOfPin", [&](MapStateData& row) { row.LevelIndexPositionOfPin = index; });
}

bool MapStateModel::isEnergySystemEnabled(std::int32_t levelIndex) const {
    if (!generalParameters) {
        logger.LogError(class_, "isEnergySystemEnabled - no general parameters; the default level 5 applies");
        // The same number as the fallback passed to GetInt below; change both together, or the
        // answer would depend on whether the parameters were injected.
        return levelIndex >= 5;
    }
    // The bound is inclusive: with a value of 5, level index 4 gives false and 5 gives true.
    return levelIndex >= generalParameters->GetInt("EnergyEnabledAfterLevel", 5);
}

// The result is a count of levels with at least one star, not a position: stars of 3, 0, 1 over
// three levels give 2.
int MapStateModel::IndexOfLastLevelFinish() const {
    if (!mapConfigModel || !levelStateModel) {
        logger.LogError(class_, "IndexOfLastLevelFinish - the map configuration and the level state are required");
        return 0;
    }
    const auto map = mapConfigModel->GetMapConfigById("Default");
    if (!map) {
        logger.LogWarning(class_, "IndexOfLastLevelFinish - there is no map configuration \"Default\"");
        // The same 0 as for a player who has finished nothing; only the log tells the two apart.
        return 0;
    }
    // Unplayed levels need no special case, since GetLevelProgress answers with a zero element for
    // them. Each lookup scans the level rows again, so the cost grows with map levels times stored
    // rows; keep the result when it is needed often.
    int finished = 0;
    for (const auto& levelId : map->levelNames)
        if (levelStateModel->GetLevelProgress(levelId, GameBase::LevelProgress::LEVEL_STARS)->value > 0) ++finished;
    return finished;
}

}  // namespace Zintar
