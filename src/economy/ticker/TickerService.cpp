/*
 * Runs named countdowns and stopwatches and works out how many seconds are left until the next
 * reward or the end of an event. Each countdown is a coroutine that wakes about once a second and
 * subtracts the clock time that has really passed, so a stall or pause is caught up. The map of
 * running tickers and the coroutine share one TickerObject, and its stop flag is how a loop is
 * told to end. Completion is announced through timerLoopCompleteSignal with the countdown's id.
 * Injection must precede Init, and a shared_ptr must own the service.
 */
#include "economy/ticker/TickerService.h"

#include <cmath>
#include <exception>

#include "foundation/debug/Debugger.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TextParse.h"
#include "server/time/ServerTimeText.h"
#include "vexa/config/WelkSettingsData.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

namespace {

constexpr const char* RewardTag = "<color=yellow>RewardTimer</color>";
constexpr const char* RewardLastDateTag = "<color=yelow>RewardTimer: Last rewarded date </color> ";
constexpr const char* RewardCooldownTag = "<color=yelow>RewardTimer: Reward cooldown </color> ";
constexpr const char* RewardDifferenceTag = "<color=yelow>RewardTimer: Difference in time </color>";
constexpr const char* RewardNewTimeTag = "<color=yelow>RewardTimer: New time </color>";
constexpr const char* RewardPlainTag = "<color=yelow> RewardTimer: </color>";
constexpr const char* EventStartTag = "<color=blue>EventTimer </color>";
constexpr const char* EventEndTag = "<color=blue>EventTimer: </color> End Event Date";
constexpr const char* EventDifferenceTag = "<color=blue>EventTimer: </color> Difference in time";
constexpr const char* EventNewTimeTag = "<color=blue>EventTimer: </color> New time";
constexpr const char* EventPlainTag = "<color=blue>EventTimer: </color>";
constexpr const char* TickerTag = "TickerService";

std::string SecondsText(double seconds) { return engine::TextFormat::ToText(seconds); }

}  // namespace

void TickerService::Inject(ioc::Injector& in) {
    in.Into(serverTime);
    in.Into(networkCheck);
    in.Into(routineRunner);
    in.Into(timerLoopCompleteSignal);
    in.Into(rewardConfigModel);
    in.Into(rewardStateModel);
    // The only service that may be absent; EventTimerCooldown checks for it and then answers 0.
    in.IntoOptional(eventSystemService);
    in.Into(logger);
}

void TickerService::Init() {
    Debugger::Assert(serverTime && networkCheck && routineRunner && timerLoopCompleteSignal && rewardConfigModel &&
                         rewardStateModel && logger,
                     "TickerService.Init() - the server clock, the reachability check, the routine runner, the "
                     "timer signal, the reward models and a logger are required");
    if (WelkSettingsData::Instance().IsRewardSystemEnabled()) StartRewardTimer();
}

void TickerService::StartRewardTimer() {
    if (!WelkSettingsData::Instance().IsRewardSystemEnabled()) return;
    Log(RewardTag, "Init");
    // A cooldown of 0 means the reward is already due, so no countdown starts and no completion
    // signal is sent.
    if (RewardTimerCooldown() > 0) StartTimer(RewardTimerCooldown(), RewardTimerID(), false);
}

void TickerService::StartEventTimer(const std::string& eventID) {
    Log(EventStartTag, "Start");
    // The cooldown is also 0 for an unknown event or a missing event service, so those start
    // nothing either.
    if (EventTimerCooldown(eventID) > 0) StartTimer(EventTimerCooldown(eventID), eventID, false);
}

void TickerService::StartTimer(float from, const std::string& id, bool looping) {
    if (runningTickers_.count(id) != 0) {
        LogError(TickerTag, "StartTimer - a countdown \"" + id + "\" is running already; stop it first");
        return;
    }
    // The loop gets a weak reference so that a running countdown does not keep the service alive.
    const std::weak_ptr<TickerService> owner = weak_from_this();
    Debugger::Assert(!owner.expired(), "TickerService.StartTimer - the service must be owned by a shared_ptr");
    // Shared with the coroutine, so the object outlives its removal from the map. Until the first
    // step is over the id is not registered, and a listener asking for it then gets the texts of a
    // countdown that is not running.
    auto ticker = std::make_shared<TickerObject>();
    // The loop's first step runs inside this call.
    ticker->routine = routineRunner->StartRoutine(TimerLoop(owner, ticker, from, id, looping));
    // For example, a start from 0 completes in its first step; if a listener then starts the same
    // id from 30, that one is registered first and must not be overwritten.
    if (runningTickers_.count(id) != 0) {
        // A listener of the first step's signal started the same id meanwhile.
        ticker->stop = true;
        LogError(TickerTag, "StartTimer - a countdown \"" + id + "\" was started meanwhile; this one stops");
        return;
    }
    runningTickers_[id] = std::move(ticker);
}

// The parameters are taken by value because they live on in the coroutine's frame; references
// could dangle after the first wait.
engine::Routine TickerService::TimerLoop(std::weak_ptr<TickerService> owner, std::shared_ptr<TickerObject> ticker,
                                         float from, std::string id, bool looping) {
    ticker->timeLeft = from;
    while (true) {
        {
            // The strong reference lasts only for this block. Held across the wait, it would keep
            // the service alive.
            const std::shared_ptr<TickerService> service = owner.lock();
            if (!service) co_return;
            // Checked before the step, so a finished countdown stays registered for one more wait
            // and its final text can still be read.
            if (ticker->stop) {
                ticker->routine = {};
                // Only this countdown: the id may have been started anew after a stop.
                const auto it = service->runningTickers_.find(id);
                if (it != service->runningTickers_.end() && it->second == ticker) service->runningTickers_.erase(it);
                co_return;
            }
            service->Step(*ticker, from, id, looping);
        }
        co_yield engine::WaitForSeconds{1.0f};
    }
}

// The remaining time follows the clock, not the number of steps: with readings of 12:00:07 and
// 12:00:10, one step takes off 3 seconds.
void TickerService::Step(TickerObject& ticker, float from, const std::string& id, bool looping) {
    // The truncated reading is both compared and stored, so a fraction dropped in one step is
    // picked up by a later one and rounding does not add up.
    const Data::DateTime reading = ServerTime::TruncateMillisecs(ReadClock());
    // On the first step there is no earlier reading to subtract, so the full starting time is
    // shown.
    if (ticker.lastSystemTime != "0") {
        if (const auto last = ServerTimeText::Parse(ticker.lastSystemTime))
            ticker.timeLeft -= static_cast<float>((reading - last->clock).TotalSeconds());
    }
    ticker.lastSystemTime = ServerTimeText::FormatPlain(reading);

    if (ticker.timeLeft <= 0) {
        // A loop restarts from the full time and drops any overshoot: from 60 with -5 left, it
        // continues at 60, not 55.
        if (looping) ticker.timeLeft = from;
        else
            ticker.stop = true;
        // Sent after the state is settled. A listener may stop this very countdown, since the
        // loop's own references keep the ticker and the service alive. After the first step the id
        // is still registered here, so a listener must call StopTimer before starting it again.
        timerLoopCompleteSignal->Dispatch(id);
    }

    // A countdown that ran past zero shows 0:00 for its last second, not a negative time.
    const float shown = std::max(ticker.timeLeft, 0.0f);
    ticker.minutes = std::floor(shown / 60.0f);
    ticker.seconds = std::ceil(std::fmod(shown, 60.0f));
    // Rounding seconds up can reach a full minute: 119.5 gives 1 minute and 60 seconds, which is
    // carried over and shown as 2:00.
    if (ticker.seconds == 60.0f) {
        ticker.minutes += 1;
        ticker.seconds = 0;
    }
    ticker.timerCounter = engine::TextFormat::Format("{0:0}:{1:00}", ticker.minutes, ticker.seconds);
}

// Both branches must give local time, because the connection can change between two steps and Step
// then subtracts a reading of one kind from the other.
Data::DateTime TickerService::ReadClock() const {
    if (networkCheck->HasInternetConnection()) return serverTime->GetLocalTime();
    const auto& source = serverTime->ClockSource();
    const Data::DateTime utc = source->UtcNow();
    return (utc + source->LocalOffset(utc)).WithKind(Data::DateTimeKind::Local);
}

// Removes the id at once, so it can be started again immediately; the old loop ends at its next
// step without a completion signal. An unknown id is ignored.
void TickerService::StopTimer(const std::string& id) {
    const auto it = runningTickers_.find(id);
    if (it == runningTickers_.end()) return;
    it->second->stop = true;
    runningTickers_.erase(it);
}

void TickerService::StopAllTimers() {
    // Clearing the map alone would not end the loops, as each holds its own pointer to its ticker.
    for (auto& [id, ticker] : runningTickers_) ticker->stop = true;
    runningTickers_.clear();
}

std::string TickerService::TimerCounter(const std::string& id) const {
    const auto it = runningTickers_.find(id);
    if (it != runningTickers_.end()) return it->second->timerCounter;
    if (id == RewardTimerID()) return " ";
    if (id == EnergyTimerID()) return "Full";
    return "00:00";
}

// Cuts fractions off where TimerCounter rounds up: 90.7 seconds left reads "90" here and "1:31"
// there.
std::string TickerService::TimerCounterInSeconds(const std::string& id) const {
    const auto it = runningTickers_.find(id);
    if (it != runningTickers_.end()) return std::to_string(static_cast<long long>(std::trunc(it->second->timeLeft)));
    if (id == RewardTimerID()) return " ";
    if (id == EnergyTimerID()) return "Full";
    return "0";
}

// Works from the displayed text: "3000:00" is 3000 minutes or 50 hours, which gives "2D left".
// Below 24 hours the text is returned unchanged.
std::string TickerService::TimeInDays(const std::string& id) const {
    const std::string text = TimerCounter(id);
    // A text without a colon is parsed whole; "Full" is not a number, counts as 0 hours and so
    // comes back as it is.
    const float hours = GetFloat(text.substr(0, text.find(':'))) / 60.0f;
    if (!std::isfinite(hours) || hours < 24.0f) return text;
    // The cap keeps the conversion within the range of long long.
    const long long days = static_cast<long long>(std::min<double>(std::trunc(hours), 1e15)) / 24;
    return std::to_string(days) + "D left";
}

// A countdown that has just completed still counts as running until its loop's next step removes
// it.
bool TickerService::IsTimerRunning(const std::string& id) const {
    if (id == AnyId) return !runningTickers_.empty();
    return runningTickers_.count(id) != 0;
}

// Needs no loop, unlike a countdown: the elapsed time is computed whenever StopwatchCounter asks.
void TickerService::StartStopwatch(const std::string& id) {
    if (runningStopwatches_.count(id) != 0) {
        LogError(TickerTag, "StartStopwatch - a stopwatch \"" + id + "\" is running already; stop it first");
        return;
    }
    auto stopwatch = std::make_shared<StopwatchObject>();
    stopwatch->id = id;
    stopwatch->stopwatch.Start();
    runningStopwatches_[id] = std::move(stopwatch);
}

std::string TickerService::StopwatchCounter(const std::string& id) const {
    const auto it = runningStopwatches_.find(id);
    if (it == runningStopwatches_.end()) return "-";
    return engine::TextFormat::FormatNumber(it->second->stopwatch.ElapsedSeconds(), "0.0");
}

// The stopwatch is discarded with its time, so read StopwatchCounter before stopping.
void TickerService::StopStopwatch(const std::string& id) {
    const auto it = runningStopwatches_.find(id);
    if (it == runningStopwatches_.end()) return;
    it->second->stopwatch.Stop();
    runningStopwatches_.erase(it);
}

bool TickerService::IsStopwatchRunning(const std::string& id) const {
    if (id == AnyId) return !runningStopwatches_.empty();
    return runningStopwatches_.count(id) != 0;
}

float TickerService::GetRewardDelayInSeconds() {
    const auto next = rewardStateModel->NextReward(RewardScheduleId);
    const std::vector<std::int32_t> delays = rewardConfigModel->GetDelays(RewardScheduleId);
    // Answering 0 makes the reward due at once when the schedule is incomplete.
    if (!next || delays.empty()) {
        LogError(RewardPlainTag, std::string("the schedule \"") + RewardScheduleId +
                                     "\" needs at least one entry and one delay; no delay applies");
        return 0;
    }
    // Signed, so that negative indexes wrap correctly: with 3 delays, index 5 picks position 2,
    // and -1 gives -1 + 3, also position 2.
    const auto count = static_cast<std::int64_t>(delays.size());
    // A negative index still picks a delay of the list.
    const std::int64_t position = ((static_cast<std::int64_t>(next->index) % count) + count) % count;
    const double delay = delays[static_cast<std::size_t>(position)];
    // Converts the delay to seconds, so 2 becomes 7200 for hours and 120 for minutes.
    switch (rewardConfigModel->GetDelayType(RewardScheduleId)) {
        case DelayType::Hours:
            return static_cast<float>(delay * 3600);
        case DelayType::Days:
            return static_cast<float>(delay * 86400);
        case DelayType::Minutes:
            return static_cast<float>(delay * 60);
        case DelayType::None:
            break;
    }
    // Without a unit the delay is one second, whatever number the list holds.
    return 1;
}

// Empty when the stored date cannot be read, which both callers treat as a finished cooldown. The
// flag lets RewardTimerExpired ask without logging the date.
std::optional<double> TickerService::SecondsSinceLastReward(bool log) {
    const std::string lastText = rewardStateModel->GetLastRewardedDate(RewardScheduleId);
    if (log) Log(RewardLastDateTag, lastText);
    try {
        return (serverTime->GetLocalTime() - serverTime->ToLocal(lastText)).TotalSeconds();
    } catch (const std::exception& e) {
        // Taken as over, so a damaged claim never blocks the reward.
        LogError(RewardPlainTag, "the last rewarded date \"" + lastText + "\" cannot be read: " + e.what());
        return std::nullopt;
    }
}

float TickerService::RewardTimerCooldown() {
    const std::optional<double> passed = SecondsSinceLastReward(true);
    const float delay = GetRewardDelayInSeconds();
    Log(RewardCooldownTag, SecondsText(delay));
    if (!passed) return 0;
    Log(RewardDifferenceTag, Data::TimeSpan(static_cast<std::int64_t>(*passed * Data::TimeSpan::TicksPerSecond)).ToString());
    // With a delay of 3600 and 600 seconds passed, 3000 are left. A last reward dated in the
    // future makes the passed time negative and counts as expired, so a clock set back cannot lock
    // the reward.
    if (*passed > 0 && *passed < delay) {
        const float left = static_cast<float>(delay - *passed);
        Log(RewardNewTimeTag, SecondsText(left));
        return left;
    }
    Log(RewardPlainTag, "Timer expired");
    return 0;
}

bool TickerService::RewardTimerExpired() {
    const std::optional<double> passed = SecondsSinceLastReward(false);
    if (!passed) return true;
    // The same range test as in RewardTimerCooldown; change both together, or a reward could be
    // due while its countdown still runs.
    return !(*passed > 0 && GetRewardDelayInSeconds() > *passed);
}

float TickerService::EventTimerCooldown(const std::string& eventID) {
    if (!eventSystemService) {
        LogError(EventPlainTag, "no event service; the event " + eventID + " has no end to count down to");
        return 0;
    }
    const std::optional<Data::DateTime> endDate = eventSystemService->GetEventEndDate(eventID);
    if (!endDate) {
        LogError(EventPlainTag, "no event " + eventID + "; nothing to count down to");
        return 0;
    }
    const Data::DateTime end = ServerTime::TruncateMillisecs(*endDate);
    // The end date is compared with local time, so the event service has to supply it as local
    // time too.
    const Data::TimeSpan left = end - serverTime->GetLocalTime();
    Log(EventEndTag, end.ToString());
    Log(EventDifferenceTag, left.ToString());
    // An event ending this very moment counts as expired.
    if (left > Data::TimeSpan()) {
        const float seconds = static_cast<float>(left.TotalSeconds());
        Log(EventNewTimeTag, SecondsText(seconds));
        return seconds;
    }
    Log(EventPlainTag, "Event " + eventID + " expired!");
    return 0;
}

// Text that is empty or not a number gives 0 instead of an exception, which TimeInDays relies on.
float TickerService::GetFloat(const std::string& text) {
    if (text.empty()) return 0;
    try {
        return engine::TextParse::ParseSingle(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void TickerService::Log(const std::string& tag, const std::string& message) const { logger->Log(tag, message); }

void TickerService::LogError(const std::string& tag, const std::string& message) const {
    logger->LogError(tag, message);
}

}  // namespace Zintar
