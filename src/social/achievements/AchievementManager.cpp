/*
 * Routes achievement progress from gameplay to one tracker per unfinished achievement, keyed by
 * the config row's name. Init joins config rows with their state records to fill trackers_, and
 * the progress calls look a tracker up there and pass the change on. A tracker whose record
 * becomes done calls back into OnAchievementReached, which drops it from the map and reports it to
 * the social service. Inject must run before Init, which asserts that the models and the service
 * are set.
 */
#include "social/achievements/AchievementManager.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextFormat.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

AchievementManager::~AchievementManager() {
    // The listener captures a bare this, so it must not outlive the manager.
    if (matchEndSignal && matchEndListener_) matchEndSignal->RemoveListener(matchEndListener_);
}

void AchievementManager::Inject(ioc::Injector& in) {
    in.Into(configModel);
    in.Into(stateModel);
    in.Into(socialService);
    in.Into(matchEndSignal);
    // A raw pointer that MakeTracker uses later, so the binder must still exist when Init runs.
    binder_ = &in.binder();
}

std::shared_ptr<AchievementTracker> AchievementManager::MakeTracker() {
    // Init writes a row and a record into whatever comes back, so the binding must give a new
    // tracker on each request; a shared one would be overwritten by the next row.
    if (binder_ != nullptr && binder_->HasBinding<AchievementTracker>()) return binder_->GetInstance<AchievementTracker>();
    auto tracker = std::make_shared<AchievementTracker>();
    // shared_from_this needs a shared_ptr that already owns the manager; without one it throws
    // std::bad_weak_ptr.
    tracker->SetManager(shared_from_this());
    return tracker;
}

void AchievementManager::Init() {
    Debugger::Assert(configModel && stateModel && socialService,
                     "AchievementManager.Init() - the config model, the state model and the games service are required");
    // A repeated call keeps the existing trackers, and the listener check below keeps the
    // match-end save from being registered twice.
    if (trackers_.empty()) {
        for (const auto& row : configModel->GetAllConfigs()) {
            if (row.store != "google") continue;
            auto record = stateModel->GetAchievementTrackerData(row.name);
            // The record is used unchecked, so the state model must never return null here.
            // Skipping done rows is what keeps a finished achievement from being reported again
            // after a restart.
            if (record->isDone) continue;
            auto tracker = MakeTracker();
            tracker->config = row;
            tracker->record = std::move(record);
            // If two rows share a name, the later one replaces the earlier tracker.
            trackers_[row.name] = std::move(tracker);
        }
    }
    engine::Debug::LogWarning(engine::TextFormat::Format("Tracking achievements count: {0}", trackers_.size()));
    if (matchEndSignal && !matchEndListener_)
        matchEndListener_ = matchEndSignal->AddListener([this] { stateModel->SaveAchievementProgress(); });
}

std::shared_ptr<AchievementTracker> AchievementManager::Find(const std::string& key) const {
    const auto found = trackers_.find(key);
    if (found != trackers_.end()) return found->second;
    engine::Debug::LogWarning(engine::TextFormat::Format("{0}: Key not found.", key));
    return nullptr;
}

bool AchievementManager::IncreaseProgress(const std::string& key, int amount) {
    // This copy of the shared_ptr keeps the tracker alive through the call: reaching the target
    // erases the map's own pointer while the tracker's method is still running.
    const auto tracker = Find(key);
    if (!tracker) return false;
    tracker->IncreaseProgress(amount);
    return true;
}

bool AchievementManager::SetProgress(const std::string& key, int value) {
    const auto tracker = Find(key);
    if (!tracker) return false;
    tracker->SetProgress(value);
    return true;
}

bool AchievementManager::Complete(const std::string& key) {
    const auto tracker = Find(key);
    if (!tracker) return false;
    tracker->Complete();
    return true;
}

bool AchievementManager::RemoveTracker(const std::shared_ptr<AchievementTracker>& tracker) {
    // The map is keyed by name, so a tracker is found by comparing pointers. Erasing invalidates
    // the iterator, hence the immediate return.
    for (auto it = trackers_.begin(); it != trackers_.end(); ++it) {
        if (it->second == tracker) {
            trackers_.erase(it);
            return true;
        }
    }
    return false;
}

bool AchievementManager::RemoveTrackerById(const std::string& key) { return trackers_.erase(key) != 0; }

void AchievementManager::OnAchievementReached(const AchievementTracker& tracker) {
    // Copied first: dropping the tracker may end its life.
    const std::string key = tracker.config.name;
    const std::string achievementId = tracker.config.achievementId;
    // Dropped before the report, so a call with this key made during ReportProgress no longer
    // finds a tracker. From here on only the copies are used.
    RemoveTrackerById(tracker.config.name);
    engine::Debug::LogWarning(engine::TextFormat::Format("Achievement Reached: {0}", key));
    socialService->ReportProgress(achievementId, 100);
}

}  // namespace Zintar
