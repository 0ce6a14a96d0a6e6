#pragma once
// Named countdowns and stopwatches of the meta-game. A countdown advances
// once a second by the difference between two readings of the game clock
// (the device's clock while offline), so it stays right across pauses and
// slow frames; TimerLoopCompleteSignal reports each time one reaches zero.
//
// "rewardTimer" is the cooldown of the reward schedule "gifts", started by the
// service itself when the reward system is on; "energyTimer" is the id the
// lives popups ask for (no countdown runs under it, so they read "Full").
// Event timers count down to the end of a timed event, under the event's id.
//
// Timers live in memory only. The service must be owned by a shared_ptr (as
// the contexts own their singletons): a countdown's loop holds it weakly.
#include <map>
#include <memory>
#include <string>

#include "foundation/tree/DateTime.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "contracts/economy/EnergySignals.h"
#include "economy/ticker/TickerObject.h"
#include "core/tasks/RoutineRunner.h"
#include "core/tasks/StopwatchObject.h"
#include "platform/engine/Logger.h"
#include "platform/engine/Routine.h"
#include "server/reachability/NetworkCheck.h"
#include "server/time/ServerTime.h"
#include "contracts/social/IEventSystemService.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class TickerService : public std::enable_shared_from_this<TickerService> {
public:
    static constexpr const char* RewardScheduleId = "gifts";
    // The id that asks about every countdown (or stopwatch) at once.
    static constexpr const char* AnyId = "any";

    // Injected.
    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<IRoutineRunner> routineRunner;
    std::shared_ptr<TimerLoopCompleteSignal> timerLoopCompleteSignal;
    std::shared_ptr<RewardConfigModel> rewardConfigModel;
    std::shared_ptr<RewardStateModel> rewardStateModel;
    // Optional: without the events, event timers are refused (logged).
    std::shared_ptr<IEventSystemService> eventSystemService;
    std::shared_ptr<engine::ILogger> logger;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }

    static std::string EnergyTimerID() { return "energyTimer"; }
    static std::string RewardTimerID() { return "rewardTimer"; }

    // After injection: the reward timer, when the reward system is on.
    void Init();
    // Starts "rewardTimer" while the "gifts" cooldown runs (the reward system must be on).
    void StartRewardTimer();
    // Starts a countdown from `from` seconds. An id that is running must be stopped
    // first: starting it again is refused (logged) and the running one goes on.
    void StartTimer(float from, const std::string& id, bool looping);
    // A countdown to the event's end, under the event's id, while the event runs.
    void StartEventTimer(const std::string& eventID);
    // Stops and forgets the countdown; its loop ends at its next step.
    void StopTimer(const std::string& id);
    void StopAllTimers();

    // The countdown's text; without one " " for "rewardTimer", "Full" for
    // "energyTimer", "00:00" for any other id.
    std::string TimerCounter(const std::string& id) const;
    // The whole seconds left; without one " ", "Full" or "0" as above.
    std::string TimerCounterInSeconds(const std::string& id) const;
    // The countdown's text, or "<days>D left" from 24 hours on. A text that does
    // not begin with a number of minutes (a default) is returned unchanged.
    std::string TimeInDays(const std::string& id) const;
    // Whether a countdown runs under the id ("any": whether one runs at all).
    bool IsTimerRunning(const std::string& id) const;

    // Starts a stopwatch; an id that is running must be stopped first (refused, logged).
    void StartStopwatch(const std::string& id);
    // Elapsed seconds with one decimal ("0.0"); "-" when none runs under the id.
    std::string StopwatchCounter(const std::string& id) const;
    void StopStopwatch(const std::string& id);
    bool IsStopwatchRunning(const std::string& id) const;

    // Seconds left of the "gifts" delay; 0 when it is over.
    float RewardTimerCooldown();
    bool RewardTimerExpired();
    // The current delay of "gifts" in seconds; 0 (logged) when the schedule has no
    // entries or no delays.
    float GetRewardDelayInSeconds();
    // Seconds until the event ends; 0 when it is over or unknown.
    float EventTimerCooldown(const std::string& eventID);

    // The number in the text; 0 when it is none.
    static float GetFloat(const std::string& text);

private:
    static engine::Routine TimerLoop(std::weak_ptr<TickerService> owner, std::shared_ptr<TickerObject> ticker,
                                     float from, std::string id, bool looping);
    // One step of a countdown after its stop test: read the clock, count down, write the text.
    void Step(TickerObject& ticker, float from, const std::string& id, bool looping);
    // The game clock while online, the device's local time otherwise.
    Data::DateTime ReadClock() const;
    // Seconds from the last "gifts" claim to now; none (logged) when the stored date cannot be read.
    std::optional<double> SecondsSinceLastReward(bool log);
    void Log(const std::string& tag, const std::string& message) const;
    void LogError(const std::string& tag, const std::string& message) const;

    std::map<std::string, std::shared_ptr<TickerObject>> runningTickers_;
    std::map<std::string, std::shared_ptr<StopwatchObject>> runningStopwatches_;
};

}  // namespace Zintar
