/*
 * Adjusts a running level to the player's pace: at set points of elapsed time it compares progress
 * with time and helps or disrupts through the watcher beam or the power-up spawning. Init copies
 * the level row and registers Update in the host's per-frame list. Update asks ShouldBeIntervene,
 * applies one lever, records the result and moves to the next point. One point is current at a
 * time and stays so until it has fired. The slot holding the current InterventionHost is kept here
 * too.
 */
#include "gameplay/difficulty/InterventionManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/difficulty/InterventionHost.h"
#include "gameplay/powerups/PowerupManager.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "platform/engine/Random.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

namespace {
// One shared slot, null until set; returning a reference lets the set and clear calls write to it.
InterventionHost*& Current() {
    static InterventionHost* host = nullptr;
    return host;
}
constexpr const char* updaterName = "InterventionManager.Update";
}  // namespace

InterventionHost* InterventionHost::current() { return Current(); }
void InterventionHost::SetCurrent(InterventionHost* host) { Current() = host; }
void InterventionHost::ClearCurrent(InterventionHost* host) {
    // If a new controller registers before the old one is destroyed, the old one's clear must not
    // remove it.
    if (Current() == host) Current() = nullptr;
}

std::string ToString(InterventionManager::InterventionDirection direction) {
    using D = InterventionManager::InterventionDirection;
    switch (direction) {
        case D::NONE: return "NONE";
        case D::HELP: return "HELP";
        case D::DISRUPT: return "DISRUPT";
    }
    return std::to_string(static_cast<int>(direction));
}

std::string ToString(InterventionManager::EffectOnGame effect) {
    using E = InterventionManager::EffectOnGame;
    switch (effect) {
        case E::NONE: return "NONE";
        case E::WATCHER_WARNING_TIMER: return "WATCHER_WARNING_TIMER";
        case E::WATCHER_BEAM_TIMER: return "WATCHER_BEAM_TIMER";
        case E::SPAWN_POWERUP_TIMER: return "SPAWN_POWERUP_TIMER";
    }
    return std::to_string(static_cast<int>(effect));
}

void InterventionManager::Inject(ioc::Injector& in) { in.Into(generalParameterConfigModel); }

void InterventionManager::Init() {
    auto* host = InterventionHost::current();
    if (!host || !host->levelConfig()) {
        finishedInterventionPoints_.clear();
        return;
    }
    // A copy of its own, because points are erased from it as they are used and the host's row
    // must keep them.
    levelConfigData_ = std::make_shared<LevelConfigData>(host->levelConfig()->CloneRow());
    if (!levelConfigData_->dynamicFuuuEnabled || levelConfigData_->interventionPoints.empty()) return;

    // Removing first lets Init run again without a second entry. The callback holds a plain
    // `this`, so the manager must outlive it.
    host->RemoveUpdater(updaterName);
    host->AddUpdater(updaterName, [this] { Update(); });
    watcherBeam_ = host->watcherBeam();
    powerupManager_ = host->powerupManager();
    randomSelectedEffectNum_ = -1;
    currentEffectOnGame_ = EffectOnGame::NONE;
    for (int i = 0; i < 3; ++i) host->SetInterventionText(i, "NONE");
    PopulateNextInterventionPointData(*levelConfigData_);
    auto param = [this](const char* id) {
        // Without the parameter model all four percentages are 0, and an intervention then leaves
        // the timers unchanged.
        return generalParameterConfigModel ? generalParameterConfigModel->GetFloat(id, 0) : 0.0f;
    };
    delayForNextBeamScanHelp_ = param("DelayForNextBeamScanHelp");
    delayForNextBeamScanDisrupt_ = param("DelayForNextBeamScanDisrupt");
    chanceForChangePowerupSpawnTimeHelp_ = param("ChanceForChangePowerupSpawnTimeHelp");
    chanceForChangePowerupSpawnTimeDisrupt_ = param("ChanceForChangePowerupSpawnTimeDisrupt");
    tmpLogDirection = InterventionDirection::NONE;
    tmpLogBeamTimerBefore = tmpLogBeamTimerAfter = 0;
    tmpLogPowerupSpawnIntervalBefore = tmpLogPowerupSpawnIntervalAfter = 0;
    tmpPrecentageTime = 0;
    numOfIntervention = 0;
    finishedInterventionPoints_.clear();
}

// A point pairs (help factor, disrupt factor) with a time in percent. With no points left the last
// one stays current, and the finished list keeps it from firing again.
void InterventionManager::PopulateNextInterventionPointData(LevelConfigData& levelConfig) {
    auto& points = levelConfig.interventionPoints;
    if (points.empty()) return;
    currentHelpThreshold_ = points.front().First.First;
    currentDisruptThreshold_ = points.front().First.Second;
    currentTimePoint_ = points.front().Second;
    points.erase(points.begin());
}

float InterventionManager::ApplayTreshold(float factor) {
    auto* host = InterventionHost::current();
    const float timeLeft = host ? host->levelTimeLeft() : 0;
    const float total = host ? host->levelTotalTime() : 0;
    // A factor of 1 gives the elapsed percentage. With 60 of 100 s left, 0.5 gives 100 - 30 = 70
    // and 1.5 gives 100 - 90 = 10.
    calculatingVar_ = timeLeft * factor;
    return 100 - calculatingVar_ / total * 100;
}

InterventionManager::InterventionDirection InterventionManager::DetermineDirection() {
    // With those numbers, a disrupt factor of 0.5 and a help factor of 1.5 disrupt above 70
    // percent progress, help below 10 and do nothing between. Disrupt is tested first and so wins
    // if both hold.
    precentageTimeTreshold_ = ApplayTreshold(currentDisruptThreshold_);
    if (percentagePlayerProgress_ > precentageTimeTreshold_) return InterventionDirection::DISRUPT;
    precentageTimeTreshold_ = ApplayTreshold(currentHelpThreshold_);
    if (percentagePlayerProgress_ < precentageTimeTreshold_) return InterventionDirection::HELP;
    return InterventionDirection::NONE;
}

bool InterventionManager::ShouldBeIntervene() {
    auto* host = InterventionHost::current();
    if (!host) {
        currentDirection_ = InterventionDirection::NONE;
        return false;
    }
    const float total = host->levelTotalTime();
    percentageTime_ = 100 - host->levelTimeLeft() / total * 100;
    const LevelConfigData* level = host->levelConfig();
    const float oneStar = level ? static_cast<float>(level->oneStarScore) : 0.0f;
    // The cast keeps the fraction: 6 meals against a one-star score of 8 is 75 percent.
    percentagePlayerProgress_ = static_cast<float>(host->mealsEaten()) / oneStar * 100;
    // The time alone identifies a point, so the times in a level's list need to differ.
    const bool finished = std::find(finishedInterventionPoints_.begin(), finishedInterventionPoints_.end(),
                                    currentTimePoint_) != finishedInterventionPoints_.end();
    if (percentageTime_ >= currentTimePoint_ && !finished) {
        tmpPrecentageTime = static_cast<int>(percentageTime_);
        currentDirection_ = DetermineDirection();
        if (currentDirection_ != InterventionDirection::NONE) {
            tmpLogDirection = currentDirection_;
            return true;
        }
    }
    // Also reached when a point is due but progress lies between the thresholds; the point stays
    // open and is tested again on the next update.
    currentDirection_ = InterventionDirection::NONE;
    return false;
}

void InterventionManager::Update() {
    if (!ShouldBeIntervene()) return;
    randomSelectedEffectNum_ = engine::Random::Range(1, 101);
    // A draw up to 50 picks the beam, above it the power-ups. The point is used up even if the
    // level lacks that lever.
    if (randomSelectedEffectNum_ <= 50) {
        currentEffectOnGame_ = EffectOnGame::WATCHER_WARNING_TIMER;
        MakeInterventionOnBeam();
    } else {
        currentEffectOnGame_ = EffectOnGame::SPAWN_POWERUP_TIMER;
        MakeInterventionOnPowerupsSpawning();
    }
    // Counted before the text is set, since the count picks the slot; the time is stored before
    // the next point overwrites it.
    numOfIntervention += 1;
    SetDeltaDNAEvents();
    finishedInterventionPoints_.push_back(currentTimePoint_);
    if (levelConfigData_) PopulateNextInterventionPointData(*levelConfigData_);
}

void InterventionManager::MakeInterventionOnBeam() {
    if (!watcherBeam_) return;
    tmpLogBeamTimerBefore = watcherBeam_->Timer();
    // With an appear time of 8 and a percentage of 25 the shift is 2: a timer of 3 becomes 5 to
    // disrupt or 1 to help.
    const float appear = watcherBeam_->BeamAppearTime();
    if (currentDirection_ == InterventionDirection::DISRUPT)
        watcherBeam_->Timer(watcherBeam_->Timer() + delayForNextBeamScanDisrupt_ / 100 * appear);
    else if (currentDirection_ == InterventionDirection::HELP)
        watcherBeam_->Timer(watcherBeam_->Timer() - delayForNextBeamScanHelp_ / 100 * appear);
    tmpLogBeamTimerAfter = watcherBeam_->Timer();
}

void InterventionManager::MakeInterventionOnPowerupsSpawning() {
    if (!powerupManager_) return;
    tmpLogPowerupSpawnIntervalBefore = powerupManager_->PowerupSpawnInterval();
    // The percentage is taken of the last interval, not of the current value: 20 percent of 10
    // turns 6 into 8 to disrupt or 4 to help.
    const float last = powerupManager_->LastPowerupSpawnInterval();
    if (currentDirection_ == InterventionDirection::DISRUPT)
        powerupManager_->PowerupSpawnInterval(powerupManager_->PowerupSpawnInterval() +
                                              chanceForChangePowerupSpawnTimeDisrupt_ / 100 * last);
    else if (currentDirection_ == InterventionDirection::HELP)
        powerupManager_->PowerupSpawnInterval(powerupManager_->PowerupSpawnInterval() -
                                              chanceForChangePowerupSpawnTimeHelp_ / 100 * last);
    tmpLogPowerupSpawnIntervalAfter = powerupManager_->PowerupSpawnInterval();
}

void InterventionManager::SetDeltaDNAEvents() {
    auto* host = InterventionHost::current();
    // There are three text slots, so a fourth intervention still acts but leaves no text.
    if (!host || numOfIntervention < 1 || numOfIntervention > 3) return;
    host->SetInterventionText(numOfIntervention - 1, ToString(currentDirection_) + "_" + ToString(currentEffectOnGame_));
}

std::string InterventionManager::GetLogString() {
    // Uses tmpLogDirection because currentDirection_ falls back to NONE on the next update without
    // an intervention.
    std::string text = fmt::format(" Num Intervention: {} elapsed time: {}% direction: {}", numOfIntervention,
                                   tmpPrecentageTime, ToString(tmpLogDirection));
    if (currentEffectOnGame_ == EffectOnGame::SPAWN_POWERUP_TIMER) {
        const float last = powerupManager_ ? powerupManager_->LastPowerupSpawnInterval() : 0.0f;
        text += fmt::format(" \n pow spawn timer *** from: {} *** to: 0 \n before: {} after: {}", last,
                            tmpLogPowerupSpawnIntervalBefore, tmpLogPowerupSpawnIntervalAfter);
    } else if (currentEffectOnGame_ == EffectOnGame::WATCHER_WARNING_TIMER) {
        const float appear = watcherBeam_ ? watcherBeam_->BeamAppearTime() : 0.0f;
        text += fmt::format(" \n beam timer *** from: 0  *** to: {} \n before: {} after: {}", appear,
                            tmpLogBeamTimerBefore, tmpLogBeamTimerAfter);
    }
    if (randomSelectedEffectNum_ >= 0) text += fmt::format(" \n RandomSelectedEffectNum: {}", randomSelectedEffectNum_);
    logString_ = text;
    return logString_;
}

}  // namespace Zintar
