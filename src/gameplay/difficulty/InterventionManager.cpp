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
InterventionHost*& Current() {
    static InterventionHost* host = nullptr;
    return host;
}
constexpr const char* updaterName = "InterventionManager.Update";
}  // namespace

InterventionHost* InterventionHost::current() { return Current(); }
void InterventionHost::SetCurrent(InterventionHost* host) { Current() = host; }
void InterventionHost::ClearCurrent(InterventionHost* host) {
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
        _finishedInterventionPoints.clear();
        return;
    }
    _levelConfigData = std::make_shared<LevelConfigData>(host->levelConfig()->CloneRow());
    if (!_levelConfigData->dynamicFuuuEnabled || _levelConfigData->interventionPoints.empty()) return;

    host->RemoveUpdater(updaterName);
    host->AddUpdater(updaterName, [this] { Update(); });
    _watcherBeam = host->watcherBeam();
    _powerupManager = host->powerupManager();
    _randomSelectedEffectNum = -1;
    _currentEffectOnGame = EffectOnGame::NONE;
    for (int i = 0; i < 3; ++i) host->SetInterventionText(i, "NONE");
    PopulateNextInterventionPointData(*_levelConfigData);
    auto param = [this](const char* id) {
        return generalParameterConfigModel ? generalParameterConfigModel->GetFloat(id, 0) : 0.0f;
    };
    _delayForNextBeamScanHelp = param("DelayForNextBeamScanHelp");
    _delayForNextBeamScanDisrupt = param("DelayForNextBeamScanDisrupt");
    _chanceForChangePowerupSpawnTimeHelp = param("ChanceForChangePowerupSpawnTimeHelp");
    _chanceForChangePowerupSpawnTimeDisrupt = param("ChanceForChangePowerupSpawnTimeDisrupt");
    tmpLogDirection = InterventionDirection::NONE;
    tmpLogBeamTimerBefore = tmpLogBeamTimerAfter = 0;
    tmpLogPowerupSpawnIntervalBefore = tmpLogPowerupSpawnIntervalAfter = 0;
    tmpPrecentageTime = 0;
    numOfIntervention = 0;
    _finishedInterventionPoints.clear();
}

void InterventionManager::PopulateNextInterventionPointData(LevelConfigData& levelConfig) {
    auto& points = levelConfig.interventionPoints;
    if (points.empty()) return;
    _currentHelpThreshold = points.front().First.First;
    _currentDisruptThreshold = points.front().First.Second;
    _currentTimePoint = points.front().Second;
    points.erase(points.begin());
}

float InterventionManager::ApplayTreshold(float factor) {
    auto* host = InterventionHost::current();
    const float timeLeft = host ? host->levelTimeLeft() : 0;
    const float total = host ? host->levelTotalTime() : 0;
    _calculatingVar = timeLeft * factor;
    return 100 - _calculatingVar / total * 100;
}

InterventionManager::InterventionDirection InterventionManager::DetermineDirection() {
    _precentageTimeTreshold = ApplayTreshold(_currentDisruptThreshold);
    if (_percentagePlayerProgress > _precentageTimeTreshold) return InterventionDirection::DISRUPT;
    _precentageTimeTreshold = ApplayTreshold(_currentHelpThreshold);
    if (_percentagePlayerProgress < _precentageTimeTreshold) return InterventionDirection::HELP;
    return InterventionDirection::NONE;
}

bool InterventionManager::ShouldBeIntervene() {
    auto* host = InterventionHost::current();
    if (!host) {
        _currentDirection = InterventionDirection::NONE;
        return false;
    }
    const float total = host->levelTotalTime();
    _percentageTime = 100 - host->levelTimeLeft() / total * 100;
    const LevelConfigData* level = host->levelConfig();
    const float oneStar = level ? static_cast<float>(level->oneStarScore) : 0.0f;
    _percentagePlayerProgress = static_cast<float>(host->mealsEaten()) / oneStar * 100;
    const bool finished = std::find(_finishedInterventionPoints.begin(), _finishedInterventionPoints.end(),
                                    _currentTimePoint) != _finishedInterventionPoints.end();
    if (_percentageTime >= _currentTimePoint && !finished) {
        tmpPrecentageTime = static_cast<int>(_percentageTime);
        _currentDirection = DetermineDirection();
        if (_currentDirection != InterventionDirection::NONE) {
            tmpLogDirection = _currentDirection;
            return true;
        }
    }
    _currentDirection = InterventionDirection::NONE;
    return false;
}

void InterventionManager::Update() {
    if (!ShouldBeIntervene()) return;
    _randomSelectedEffectNum = engine::Random::Range(1, 101);
    if (_randomSelectedEffectNum <= 50) {
        _currentEffectOnGame = EffectOnGame::WATCHER_WARNING_TIMER;
        MakeInterventionOnBeam();
    } else {
        _currentEffectOnGame = EffectOnGame::SPAWN_POWERUP_TIMER;
        MakeInterventionOnPowerupsSpawning();
    }
    numOfIntervention += 1;
    SetDeltaDNAEvents();
    _finishedInterventionPoints.push_back(_currentTimePoint);
    if (_levelConfigData) PopulateNextInterventionPointData(*_levelConfigData);
}

void InterventionManager::MakeInterventionOnBeam() {
    if (!_watcherBeam) return;
    tmpLogBeamTimerBefore = _watcherBeam->Timer();
    const float appear = _watcherBeam->BeamAppearTime();
    if (_currentDirection == InterventionDirection::DISRUPT)
        _watcherBeam->Timer(_watcherBeam->Timer() + _delayForNextBeamScanDisrupt / 100 * appear);
    else if (_currentDirection == InterventionDirection::HELP)
        _watcherBeam->Timer(_watcherBeam->Timer() - _delayForNextBeamScanHelp / 100 * appear);
    tmpLogBeamTimerAfter = _watcherBeam->Timer();
}

void InterventionManager::MakeInterventionOnPowerupsSpawning() {
    if (!_powerupManager) return;
    tmpLogPowerupSpawnIntervalBefore = _powerupManager->PowerupSpawnInterval();
    const float last = _powerupManager->LastPowerupSpawnInterval();
    if (_currentDirection == InterventionDirection::DISRUPT)
        _powerupManager->PowerupSpawnInterval(_powerupManager->PowerupSpawnInterval() +
                                              _chanceForChangePowerupSpawnTimeDisrupt / 100 * last);
    else if (_currentDirection == InterventionDirection::HELP)
        _powerupManager->PowerupSpawnInterval(_powerupManager->PowerupSpawnInterval() -
                                              _chanceForChangePowerupSpawnTimeHelp / 100 * last);
    tmpLogPowerupSpawnIntervalAfter = _powerupManager->PowerupSpawnInterval();
}

void InterventionManager::SetDeltaDNAEvents() {
    auto* host = InterventionHost::current();
    if (!host || numOfIntervention < 1 || numOfIntervention > 3) return;
    host->SetInterventionText(numOfIntervention - 1, ToString(_currentDirection) + "_" + ToString(_currentEffectOnGame));
}

std::string InterventionManager::GetLogString() {
    std::string text = fmt::format(" Num Intervention: {} elapsed time: {}% direction: {}", numOfIntervention,
                                   tmpPrecentageTime, ToString(tmpLogDirection));
    if (_currentEffectOnGame == EffectOnGame::SPAWN_POWERUP_TIMER) {
        const float last = _powerupManager ? _powerupManager->LastPowerupSpawnInterval() : 0.0f;
        text += fmt::format(" \n pow spawn timer *** from: {} *** to: 0 \n before: {} after: {}", last,
                            tmpLogPowerupSpawnIntervalBefore, tmpLogPowerupSpawnIntervalAfter);
    } else if (_currentEffectOnGame == EffectOnGame::WATCHER_WARNING_TIMER) {
        const float appear = _watcherBeam ? _watcherBeam->BeamAppearTime() : 0.0f;
        text += fmt::format(" \n beam timer *** from: 0  *** to: {} \n before: {} after: {}", appear,
                            tmpLogBeamTimerBefore, tmpLogBeamTimerAfter);
    }
    if (_randomSelectedEffectNum >= 0) text += fmt::format(" \n RandomSelectedEffectNum: {}", _randomSelectedEffectNum);
    _logString = text;
    return _logString;
}

}  // namespace Zintar
