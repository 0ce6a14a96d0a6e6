/*
 * Changes progress on the shared record, then compares it with the configured target. Nothing is
 * saved here.
 */
#include "social/achievements/AchievementTracker.h"

#include "platform/ioc/InjectionBinder.h"
#include "social/achievements/AchievementManager.h"

namespace Zintar {

void AchievementTracker::Inject(ioc::Injector& in) {
    std::shared_ptr<AchievementManager> manager;
    in.Into(manager);
    manager_ = manager;
}

void AchievementTracker::IncreaseProgress(int amount) {
    record->progress += amount;
    CheckProgress();
}

void AchievementTracker::SetProgress(int value) {
    record->progress = value;
    CheckProgress();
}

void AchievementTracker::Complete() {
    record->progress = config.progress;
    CheckProgress();
}

void AchievementTracker::CheckProgress() {
    // With a target of 10, progress 9 returns here without touching isDone, while 10 or more goes
    // on.
    if (record->progress < config.progress) return;
    record->isDone = true;
    // The manager is held weakly: once it is gone, the record is still marked done but no report
    // follows.
    if (auto manager = manager_.lock()) manager->OnAchievementReached(*this);
}

}  // namespace Zintar
