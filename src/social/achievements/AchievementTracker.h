#pragma once
// The tracker of one unfinished achievement: its config row, its progress
// record (the very record the state model holds) and the manager it reports
// to. Made per request by the injector, with the manager injected; the manager
// keeps it until the achievement is reached.
#include <memory>

#include "platform/ioc/Signal.h"
#include "social/achievements/AchievementStateData.h"
#include "social/achievements/AchievementsConfigData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class AchievementManager;

class AchievementTracker {
public:
    AchievementsConfigData config;
    std::shared_ptr<AchievementTrackerData> record;

    void Inject(ioc::Injector& in);
    // The manager that drops the tracker and reports the achievement when it is reached.
    void SetManager(const std::shared_ptr<AchievementManager>& manager) { manager_ = manager; }

    void IncreaseProgress(int amount);
    void SetProgress(int value);
    // Progress becomes the target, which reaches the achievement.
    void Complete();

private:
    // Reached once the progress is at least the target: the record is done and
    // the manager drops this tracker and reports 100 percent.
    void CheckProgress();

    std::weak_ptr<AchievementManager> manager_;
};

// Declared for the game's signal table; nothing binds, raises or listens to it.
struct RemoveAchievementTrackerSignal final : ioc::Signal<std::shared_ptr<AchievementTracker>> {};

}  // namespace Zintar
