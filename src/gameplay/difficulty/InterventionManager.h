#pragma once
// Dynamic difficulty: at configured points of the level's time it compares
// the player's progress toward the one-star score with a band around the
// progress expected then. A player ahead of the band gets a harder game (the
// watcher's next scan sooner, or the next power-up later), one behind it an
// easier one (the scan later, the power-up sooner); the lever is drawn half
// and half. Each point acts at most once, in list order; the first three
// interventions are kept as the level's analytics texts.
//
// Rules:
// - One instance for the whole game, set up anew by Init() for every level;
//   it works on its own copy of the level's row and consumes that copy's
//   point list from the front.
// - A point whose time has come while the player is inside the band stays
//   open and is tested on every later frame.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/IInterventionManager.h"
#include "gameplay/config/LevelConfigData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class GeneralParameterConfigModel;
class WatcherBeam;
class PowerupManager;

class InterventionManager final : public IInterventionManager {
public:
    enum class InterventionDirection { NONE = 0, HELP = 1, DISRUPT = 2 };
    enum class EffectOnGame { NONE = 0, WATCHER_WARNING_TIMER = 1, WATCHER_BEAM_TIMER = 2, SPAWN_POWERUP_TIMER = 3 };

    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;

    void Inject(ioc::Injector& in);

    void Init() override;
    bool ShouldBeIntervene() override;
    void MakeInterventionOnBeam() override;
    void MakeInterventionOnPowerupsSpawning() override;
    std::string GetLogString() override;
    void Update() override;

    void PopulateNextInterventionPointData(LevelConfigData& levelConfig);
    InterventionDirection DetermineDirection();
    void SetDeltaDNAEvents();
    float ApplayTreshold(float factor);

    float currentTimePoint_ = 50;
    float currentDisruptThreshold_ = 1.15f;
    float currentHelpThreshold_ = 0.85f;
    float delayForNextBeamScanHelp_ = 50;
    float delayForNextBeamScanDisrupt_ = 20;
    float chanceForChangePowerupSpawnTimeHelp_ = 50;
    float chanceForChangePowerupSpawnTimeDisrupt_ = 20;
    std::vector<EffectOnGame> listEffects_{EffectOnGame::WATCHER_WARNING_TIMER, EffectOnGame::SPAWN_POWERUP_TIMER};
    int randomSelectedEffectNum_ = -1;
    EffectOnGame currentEffectOnGame_ = EffectOnGame::NONE;
    float percentageTime_ = 0;
    float percentagePlayerProgress_ = 0;
    float precentageTimeTreshold_ = 0;
    std::vector<float> finishedInterventionPoints_;
    InterventionDirection currentDirection_ = InterventionDirection::NONE;
    WatcherBeam* watcherBeam_ = nullptr;
    PowerupManager* powerupManager_ = nullptr;
    std::shared_ptr<LevelConfigData> levelConfigData_;
    InterventionDirection tmpLogDirection = InterventionDirection::NONE;
    float tmpLogBeamTimerBefore = 0, tmpLogBeamTimerAfter = 0;
    float tmpLogPowerupSpawnIntervalBefore = 0, tmpLogPowerupSpawnIntervalAfter = 0;
    int tmpPrecentageTime = 0;
    int numOfIntervention = 0;
    std::string logString_;
    float calculatingVar_ = 0;
};

std::string ToString(InterventionManager::InterventionDirection direction);
std::string ToString(InterventionManager::EffectOnGame effect);

}  // namespace Zintar
