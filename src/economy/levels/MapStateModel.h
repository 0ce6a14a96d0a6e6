#pragma once
// The "mapState" row: unlocks of the map and corridor, prompts and tutorials
// shown, the daily Brenn video, free revives, gates bought with currency and
// the map pin. Every change saves the whole row (marked for the next sync);
// a failed save keeps the change in memory and is not reported.
//
// Besides its row it answers how many levels of the default map have stars
// (level state) and whether lives are used at a level index (general parameters).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/models/GeneralParameterConfigModel.h"
#include "data/models/StateModel.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateData.h"
#include "map/config/MapConfigModel.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class MapStateModel : public StateModel<MapStateData> {
public:
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<MapConfigModel> mapConfigModel;

    MapStateModel() = default;
    MapStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> syncStateSignal,
                  std::shared_ptr<GeneralParameterConfigModel> generalParameters,
                  std::shared_ptr<LevelStateModel> levelStateModel, std::shared_ptr<MapConfigModel> mapConfigModel)
        : StateModel(std::move(gameDB), std::move(syncStateSignal)),
          generalParameters(std::move(generalParameters)),
          levelStateModel(std::move(levelStateModel)),
          mapConfigModel(std::move(mapConfigModel)) {}

    void Inject(ioc::Injector& in);

    // A copy of the row; none when the stored row could not be read.
    std::optional<MapStateData> GetLocalMapState() const { return GetState(); }

    bool ItemIsUnlocked(const std::string& groupId) const;
    void AddToUnlocked(const std::string& groupId);
    bool DoorIsUnlocked(const std::string& itemID) const;
    void AddToUnlockedDoors(const std::string& itemID);
    int NumOfUnlockedDoors() const;
    int CountPickedHardCurrenciesForDoor(const std::string& itemID) const;
    void AddToPickedHardCurrenciesForDoors(const std::string& itemID);
    bool HudButtonIsUnlocked(const std::string& buttonName) const;
    void AddToUnlockedHudButtons(const std::string& buttonName);
    bool FBShowedAtLevel(std::int32_t level) const;
    void AddLevelIndexWhereFBookShowed(std::int32_t level);
    bool RateUsShowedAtLevel(std::int32_t level) const;
    void AddLevelIndexWhereRateUsShowed(std::int32_t level);
    bool IntroVideoIsDisplayed() const;
    void SetIntroVideoIsShowed(bool state);
    bool IsTutorialFirstPowerupUpgradeShown() const;
    void SetTutorialFirstPowerupUpgradeShown();
    bool IsTutorialFirstOpenCharacterSelectionShown() const;
    void SetTutorialFirstOpenCharacterSelectionShown();
    bool IsTutorialGoToCorridorShown() const;
    void SetTutorialGoToCorridorShown();
    bool IsTutorialCheckNextDoorInCorridorShown() const;
    void SetTutorialCheckNextDoorInCorridorShown();
    bool IsTutorialClickOnFirstDoorInCorridorShown() const;
    void SetTutorialClickOnFirstDoorInCorridorShown();
    bool IsTutorialFirstEventShown() const;
    void SetTutorialFirstEventShown();
    bool IsMysteryBoxTutorialShown() const;
    void SetMysteryBoxTutorial();
    bool IsLifesOnMapTutorialShown() const;
    void SetLifesOnMapTutorial();
    bool IsSelectHeroPopupShown() const;
    void SetSelectHeroPopupShown();
    // Only the day of the year is kept, so the same day number of a later year counts as the same day.
    bool isBrennVideoUsedToday(std::int32_t dayOfYear) const;
    void setDayBrennVideoWatched(std::int32_t dayOfYear);
    bool IsFreeReviveUsedInLevel(const std::string& levelID) const;
    // Appends and saves only when the level is not listed yet.
    void UseFreeReviveOnLevel(const std::string& levelID);
    bool IsGateUnlockedWithCurrency(std::int32_t index) const;
    void SetGateUnlockedWithCurrency(std::int32_t index);
    bool IsFinishedPinAnimation(std::int32_t level) const;
    void AddLevelWithFinishedPinAnimation(std::int32_t level);
    // The largest listed level index; -2147483648 when none is listed.
    std::int32_t GetLastLevelIndexWithFinishedPinAnim() const;
    std::int32_t GetPositionOfPinLevelIndex() const;
    // Raises the pin's position and saves, only when `index` is greater.
    void SetLasIndexLevelPositionOfPin(std::int32_t index);

    // Whether lives are used at the level index: at least the general parameter
    // "EnergyEnabledAfterLevel" (default 5), read on every call.
    bool isEnergySystemEnabled(std::int32_t levelIndex) const;
    // How many levels of the "Default" map have stars (a count, not a position).
    int IndexOfLastLevelFinish() const;

private:
    // Applies the change to the row and saves; with no readable row the change is refused and logged.
    template <class Change>
    void ChangeAndSave(const char* operation, Change change) {
        if (!data_) {
            logger.LogError(class_, std::string(operation) + " - there is no map state row to change");
            return;
        }
        change(*data_);
        Save();
    }
    // The row to read; the defaults while there is no readable row.
    const MapStateData& Row() const;
};

}  // namespace Zintar
