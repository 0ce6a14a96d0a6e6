#pragma once
// The entry point of achievements: one tracker per unfinished achievement of
// the "google" rows of "achievement_config" (on every platform), by the row's
// name. Gameplay, the map and the popups call it with an achievement key.
//
// Rules:
//   - Set-up, once after injection: each "google" row, in table order, gets its
//     progress record from the state model (made when missing); a row whose
//     record is done gets no tracker. The state is saved at every match end.
//   - IncreaseProgress, SetProgress and Complete act on the key's tracker and
//     answer true; a key without one (reached, or never tracked) logs the
//     warning "<key>: Key not found." and answers false.
//   - Reaching the target marks the record done, drops the tracker, logs the
//     warning "Achievement Reached: <key>" and reports 100 percent to the games
//     service, once: the record stays done, so the report is never repeated.
//   - Progress lives on the state model's record; it is written at the next
//     save (a match end, or a new record).
//
// Must be owned by a shared_ptr (as the contexts own their singletons): the
// trackers hold it weakly.
#include <map>
#include <memory>
#include <string>

#include "contracts/levelflow/MatchSignals.h"
#include "contracts/social/ISocialService.h"
#include "social/achievements/AchievementStateModel.h"
#include "social/achievements/AchievementTracker.h"
#include "social/achievements/AchievementsConfigModel.h"

namespace ioc {
class Injector;
class InjectionBinder;
}  // namespace ioc

namespace Zintar {

class AchievementManager : public std::enable_shared_from_this<AchievementManager> {
public:
    std::shared_ptr<AchievementsConfigModel> configModel;
    std::shared_ptr<AchievementStateModel> stateModel;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<MatchEndSignal> matchEndSignal;

    AchievementManager() = default;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;
    ~AchievementManager();

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Once: the trackers and the match-end save.
    void Init();

    bool IncreaseProgress(const std::string& key, int amount);
    bool SetProgress(const std::string& key, int value);
    bool Complete(const std::string& key);
    // Whether a tracker was dropped; nothing is logged.
    bool RemoveTracker(const std::shared_ptr<AchievementTracker>& tracker);
    bool RemoveTrackerById(const std::string& key);

    std::size_t TrackerCount() const { return trackers_.size(); }
    bool IsTracked(const std::string& key) const { return trackers_.count(key) != 0; }

    // Called by a tracker whose record has just become done.
    void OnAchievementReached(const AchievementTracker& tracker);

private:
    std::shared_ptr<AchievementTracker> MakeTracker();
    std::shared_ptr<AchievementTracker> Find(const std::string& key) const;

    // The injector's binder, to make trackers; none when built by hand.
    ioc::InjectionBinder* binder_ = nullptr;
    std::map<std::string, std::shared_ptr<AchievementTracker>> trackers_;
    ioc::ListenerId matchEndListener_{};
};

}  // namespace Zintar
