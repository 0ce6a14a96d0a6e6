// The ticker's countdowns on stepped one-second frames with a game clock on a
// manual source, its stopwatches, and the reward and event timers over real
// reward rows in a game database file.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/ticker/TickerService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "server/time/ClockSource.h"
#include "vexa/config/WelkSettingsData.h"

namespace zintar::testing {
namespace {

using Zintar::Data::DateTime;
using Zintar::Data::TimeSpan;
using Zintar::TickerService;

// Runs the ticker service on two separate times: frames, which let its loops take a step, and a
// manual clock, from which it works out how much time has passed. Step moves both, so a test can
// make the clock jump or stand still while the frames go on. Finished countdowns are collected in
// `completed` through the loop signal. For the reward timers a schedule is written to the database
// first, and the models are then built over it; this class supplies the end dates for the event
// timers.
class Events final : public Zintar::IEventSystemService {
public:
    std::map<std::string, DateTime> ends;
    std::optional<DateTime> GetEventEndDate(const std::string& eventId) const override {
        const auto it = ends.find(eventId);
        // An unknown event gives no date at all, which the ticker has to tell apart from an event
        // that is over.
        if (it == ends.end()) return std::nullopt;
        return it->second;
    }
};

class TickerTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Zintar::WelkSettingsData::ResetForTests();
        // 2026-03-01 12:00:00 UTC, local time one hour ahead.
        clock = std::make_shared<Zintar::ManualClockSource>(DateTime(2026, 3, 1, 12, 0, 0), TimeSpan::FromHours(1));
        serverTime = std::make_shared<Zintar::ServerTime>();
        // The source is set before Init, so that the server time starts from the manual clock.
        serverTime->SetClockSource(clock);
        serverTime->Init();
        network = std::make_shared<Zintar::NetworkCheck>();
        network->OnProbeResult(true);
        contextObject = engine::SceneObject::Create("Context");
        auto runner = std::make_shared<Zintar::RoutineRunner>();
        // The runner needs its host object before PostConstruct is called.
        runner->contextView = contextObject;
        runner->PostConstruct();
        routineRunner = runner;
        signal->AddListener([this](const std::string& id) { completed.push_back(id); });
    }
    void TearDown() override {
        // The service goes before the object that hosts its routines, and the short tick lets the
        // destruction take place before the base fixture is torn down.
        ticker.reset();
        engine::Destroy(contextObject);
        engine::Engine::Instance().Tick(0.1f);
        // The settings are one shared instance, and a test that turns the reward system off would
        // otherwise affect the ones after it.
        Zintar::WelkSettingsData::ResetForTests();
        ModelTest::TearDown();
    }

    // Has to be called before Ticker(), whose models read these rows in Init. The entries are
    // named gift0, gift1 and so on, with the index equal to the number.
    void AddSchedule(Zintar::DelayType delayType, std::vector<std::int32_t> delays, int entries) {
        Zintar::RewardConfigData schedule;
        schedule.id = "gifts";
        schedule.rewardType = Zintar::RewardType::Consecutive;
        schedule.delayType = delayType;
        schedule.delays = std::move(delays);
        // In place of the shipped schedule and its entries.
        Sql(Local(), "DELETE FROM reward_config WHERE reward_config_id = 'gifts'");
        // An entry names its schedule only inside its JSON data, so the old ones are found by that
        // field.
        Sql(Local(), "DELETE FROM reward_item_config WHERE json_extract(reward_item_config_data, "
                     "'$.rewardConfigId') = 'gifts'");
        Sql(Local(), "INSERT INTO reward_config VALUES ('gifts', '" + Zintar::RecordText(schedule) + "')");
        for (int i = 0; i < entries; ++i) {
            Zintar::RewardItemConfigData entry;
            entry.id = "gift" + std::to_string(i);
            entry.rewardConfigId = "gifts";
            entry.index = i;
            Sql(Local(), "INSERT INTO reward_item_config VALUES ('" + entry.id + "', '" + Zintar::RecordText(entry) +
                             "')");
        }
    }

    // The service with its models, injected as the contexts would; `Init` runs when asked.
    TickerService& Ticker(bool init = true) {
        rewardConfig = std::make_shared<Zintar::RewardConfigModel>(db, configsSignal);
        rewardConfig->Init();
        rewardItems = std::make_shared<Zintar::RewardItemConfigModel>(db, configsSignal);
        rewardItems->Init();
        rewardState = std::make_shared<Zintar::RewardStateModel>(db, statesSignal, rewardConfig, rewardItems, serverTime);
        rewardState->Init();
        ticker = std::make_shared<TickerService>();
        ticker->serverTime = serverTime;
        ticker->networkCheck = network;
        ticker->routineRunner = routineRunner;
        ticker->timerLoopCompleteSignal = signal;
        ticker->rewardConfigModel = rewardConfig;
        ticker->rewardStateModel = rewardState;
        ticker->eventSystemService = events;
        ticker->logger = engine::Logger::Default();
        if (init) ticker->Init();
        return *ticker;
    }

    // One frame of one second of game time; the device clock moves by `clockSeconds`.
    void Step(std::int64_t clockSeconds = 1) {
        // The clock moves before the frame, so the loop that wakes in this frame already reads the
        // new time.
        clock->Advance(TimeSpan::FromSeconds(clockSeconds));
        engine::Engine::Instance().Tick(1.0f);
    }

    std::shared_ptr<Zintar::ManualClockSource> clock;
    std::shared_ptr<Zintar::ServerTime> serverTime;
    std::shared_ptr<Zintar::NetworkCheck> network;
    std::shared_ptr<Zintar::IRoutineRunner> routineRunner;
    std::shared_ptr<Zintar::TimerLoopCompleteSignal> signal = std::make_shared<Zintar::TimerLoopCompleteSignal>();
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<Zintar::RewardConfigModel> rewardConfig;
    std::shared_ptr<Zintar::RewardItemConfigModel> rewardItems;
    std::shared_ptr<Zintar::RewardStateModel> rewardState;
    std::shared_ptr<TickerService> ticker;
    engine::SceneObject* contextObject = nullptr;
    std::vector<std::string> completed;
};

TEST_F(TickerTest, ACountdownFollowsTheClockOncePerSecond) {
    auto& t = Ticker();
    t.StartTimer(10, "t", false);
    EXPECT_TRUE(t.IsTimerRunning("t"));
    EXPECT_TRUE(t.IsTimerRunning("any"));
    // The minutes have no leading zero, unlike the "00:00" given for an id that is not running.
    EXPECT_EQ(t.TimerCounter("t"), "0:10");
    EXPECT_EQ(t.TimerCounterInSeconds("t"), "10");
    Step();
    EXPECT_EQ(t.TimerCounter("t"), "0:09");
    // A slow frame: the clock moved 3 s during one wait.
    Step(3);
    EXPECT_EQ(t.TimerCounter("t"), "0:06");
    // A paused frame whose clock did not move.
    Step(0);
    EXPECT_EQ(t.TimerCounterInSeconds("t"), "6");
    EXPECT_TRUE(completed.empty());
}

TEST_F(TickerTest, AJumpPastZeroCompletesOnceAndTheCountdownIsRemovedOneStepLater) {
    auto& t = Ticker();
    t.StartTimer(10, "once", false);
    t.StartTimer(10, "loop", true);
    // Three times the length of the loop in one step. It still completes once and restarts at its
    // full 10, so the 20 seconds too many are dropped.
    Step(30);
    EXPECT_EQ(completed, (std::vector<std::string>{"once", "loop"}));
    // Completion and removal are separate steps: a listener or a label still finds the countdown,
    // at "0:00", until the next one.
    EXPECT_TRUE(t.IsTimerRunning("once")) << "removed at its next step";
    EXPECT_EQ(t.TimerCounter("once"), "0:00");
    EXPECT_EQ(t.TimerCounter("loop"), "0:10") << "a looping countdown restarts at its start value";
    Step();
    EXPECT_FALSE(t.IsTimerRunning("once"));
    EXPECT_EQ(t.TimerCounter("once"), "00:00");
    EXPECT_EQ(t.TimerCounter("loop"), "0:09");
    EXPECT_EQ(completed.size(), 2u);
    // The loop stood at 9 after the previous step, so this brings it to zero for its second
    // completion.
    Step(9);
    EXPECT_EQ(completed.back(), "loop");
    EXPECT_EQ(completed.size(), 3u);
}

TEST_F(TickerTest, OnlineTheGameClockCountsOfflineTheDeviceClock) {
    auto& t = Ticker();
    t.StartTimer(100, "t", false);
    serverTime->SetSkipTimeForDebug(TimeSpan::FromSeconds(20));
    Step();
    // One second of the step and 20 of the skip: 100 - 21 = 79.
    EXPECT_EQ(t.TimerCounterInSeconds("t"), "79") << "the debug skip moved the game clock";
    network->OnProbeResult(false);
    // The first offline reading is the device's local time, 20 s behind the game clock's last one.
    Step();
    // The last reading was 21 s after the start and the device now says 2 s, so the time passed is
    // -19 and 79 + 19 = 98. Moving to the other clock can therefore raise a countdown, and it runs
    // normally from there.
    EXPECT_EQ(t.TimerCounterInSeconds("t"), "98");
    Step(5);
    EXPECT_EQ(t.TimerCounterInSeconds("t"), "93");
}

TEST_F(TickerTest, TheTextRoundsSecondsUpAndCarriesAFullMinute) {
    auto& t = Ticker();
    // 59.2 rounds up to 60, which must carry to "1:00" and not read "0:60". 3600 gives "60:00", as
    // the minutes are not turned into hours.
    const std::vector<std::pair<float, std::string>> cases = {
        {299.5f, "5:00"}, {61.0f, "1:01"}, {59.2f, "1:00"}, {0.4f, "0:01"}, {3600.0f, "60:00"}};
    for (const auto& [from, text] : cases) {
        // The expected text is part of the id, which keeps the countdowns apart, since a second
        // start under a running id is refused.
        const std::string id = "t" + text;
        t.StartTimer(from, id, false);
        EXPECT_EQ(t.TimerCounter(id), text) << from;
    }
    // The same 299.5 that reads "5:00" gives 299 here, because this form cuts the fraction and
    // does not round up.
    EXPECT_EQ(t.TimerCounterInSeconds("t5:00"), "299");
}

TEST_F(TickerTest, UnknownIdsAnswerTheirDefaults) {
    auto& t = Ticker();
    EXPECT_FALSE(t.IsTimerRunning("any"));
    // The reward and energy timers have their own texts for "not running", and other ids share a
    // neutral one. The three text methods are checked apart because the neutral text differs:
    // "00:00" in two of them, "0" for the seconds.
    EXPECT_EQ(t.TimerCounter(TickerService::RewardTimerID()), " ");
    EXPECT_EQ(t.TimerCounter(TickerService::EnergyTimerID()), "Full");
    EXPECT_EQ(t.TimerCounter("abc"), "00:00");
    EXPECT_EQ(t.TimerCounterInSeconds("rewardTimer"), " ");
    EXPECT_EQ(t.TimerCounterInSeconds("energyTimer"), "Full");
    EXPECT_EQ(t.TimerCounterInSeconds("abc"), "0");
    EXPECT_EQ(t.TimeInDays("energyTimer"), "Full");
    EXPECT_EQ(t.TimeInDays("abc"), "00:00");
}

TEST_F(TickerTest, TimeInDaysShowsDaysFrom24HoursOn) {
    auto& t = Ticker();
    // 1500 minutes are 25 hours, one full day. 1439 minutes are a minute short of 24 hours and so
    // still read as minutes.
    t.StartTimer(1500 * 60, "long", false);
    t.StartTimer(100 * 60, "short", false);
    t.StartTimer(1439 * 60, "almost", false);
    EXPECT_EQ(t.TimerCounter("long"), "1500:00");
    EXPECT_EQ(t.TimeInDays("long"), "1D left");
    EXPECT_EQ(t.TimeInDays("short"), "100:00");
    EXPECT_EQ(t.TimeInDays("almost"), "1439:00");
    // Three days and five seconds: the rest beyond the full days is dropped.
    t.StartTimer(3 * 24 * 3600 + 5, "days", false);
    EXPECT_EQ(t.TimeInDays("days"), "3D left");
}

TEST_F(TickerTest, StoppingForgetsAtOnceAndARestartedIdKeepsRunning) {
    auto& t = Ticker();
    t.StartTimer(5, "t", false);
    t.StopTimer("t");
    EXPECT_FALSE(t.IsTimerRunning("t"));
    // Started anew before the old loop took its last step.
    t.StartTimer(50, "t", false);
    // Ten seconds would also have finished the first countdown of 5. The old loop wakes in this
    // step and must see that the id now belongs to another countdown: 50 - 10 = 40.
    Step(10);
    EXPECT_TRUE(t.IsTimerRunning("t")) << "the old loop must not remove the new countdown";
    EXPECT_EQ(t.TimerCounter("t"), "0:40");
    EXPECT_TRUE(completed.empty()) << "the stopped countdown never reached zero";

    engine::LogCapture log;
    // A second start under a running id is refused with an error, and the remaining time stays at
    // 40 instead of becoming 9.
    t.StartTimer(9, "t", false);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "a countdown \"t\" is running already"));
    EXPECT_EQ(t.TimerCounter("t"), "0:40");

    t.StartTimer(5, "u", true);
    // Stops both "t" at 40 and the looping "u". Ten seconds later neither may report completion,
    // though "u" would have been due.
    t.StopAllTimers();
    EXPECT_FALSE(t.IsTimerRunning("any"));
    Step(10);
    EXPECT_TRUE(completed.empty());
    // Stopping an id that was never started has no effect.
    t.StopTimer("never started");
}

TEST_F(TickerTest, StopwatchesRunUntilStopped) {
    auto& t = Ticker();
    EXPECT_FALSE(t.IsStopwatchRunning("any"));
    EXPECT_EQ(t.StopwatchCounter("w"), "-");
    t.StartStopwatch("w");
    EXPECT_TRUE(t.IsStopwatchRunning("w"));
    EXPECT_TRUE(t.IsStopwatchRunning("any"));
    // Only the form is compared, digits with one decimal, as the exact time measured is not under
    // the test's control.
    EXPECT_TRUE(std::regex_match(t.StopwatchCounter("w"), std::regex(R"(\d+\.\d)"))) << t.StopwatchCounter("w");
    engine::LogCapture log;
    t.StartStopwatch("w");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "a stopwatch \"w\" is running already"));
    // One stop is enough, since the refused second start added nothing.
    t.StopStopwatch("w");
    EXPECT_FALSE(t.IsStopwatchRunning("w"));
    EXPECT_EQ(t.StopwatchCounter("w"), "-");
    t.StopStopwatch("w");
}

TEST_F(TickerTest, ANeverClaimedScheduleHasNoCooldownSoInitStartsNoRewardTimer) {
    // The schedule has a delay of two hours, so the missing timer below comes from the missing
    // claim and not from an empty delay.
    AddSchedule(Zintar::DelayType::Hours, {2}, 3);
    engine::LogCapture log;
    auto& t = Ticker();
    EXPECT_TRUE(log.Contains("<color=yellow>RewardTimer</color>: Init"));
    // A schedule never claimed counts as last rewarded on this early date, so a delay of two hours
    // is long over and the cooldown is 0.
    EXPECT_TRUE(log.Contains("<color=yelow>RewardTimer: Last rewarded date </color> : 2015-01-01T00:00:00Z"));
    EXPECT_TRUE(log.Contains("<color=yelow> RewardTimer: </color>: Timer expired"));
    EXPECT_FALSE(t.IsTimerRunning("rewardTimer"));
    EXPECT_EQ(t.RewardTimerCooldown(), 0.0f);
    EXPECT_TRUE(t.RewardTimerExpired());
}

TEST_F(TickerTest, AClaimThirtyMinutesAgoOfATwoHourDelayStartsTheRewardTimerFrom5400Seconds) {
    AddSchedule(Zintar::DelayType::Hours, {2}, 3);
    // Built without Init just to have a state model to claim with. The second Ticker() below finds
    // the claim in the database and starts the timer from it.
    Ticker(false);
    ASSERT_TRUE(rewardState->ClaimReward("gifts", "gift0"));
    clock->Advance(TimeSpan::FromMinutes(30));
    auto& t = Ticker();
    EXPECT_EQ(t.GetRewardDelayInSeconds(), 7200.0f);
    // Two hours are 7200 s, and the 30 minutes since the claim take off 1800: 5400 remain, shown
    // as 90:00.
    EXPECT_EQ(t.RewardTimerCooldown(), 5400.0f);
    EXPECT_FALSE(t.RewardTimerExpired());
    ASSERT_TRUE(t.IsTimerRunning("rewardTimer"));
    EXPECT_EQ(t.TimerCounter("rewardTimer"), "90:00");
    EXPECT_EQ(t.TimeInDays("rewardTimer"), "90:00");
    // A single step covers the whole cooldown: the timer completes in it, and the next step
    // removes it.
    Step(5400);
    EXPECT_EQ(completed, std::vector<std::string>{"rewardTimer"});
    Step();
    EXPECT_FALSE(t.IsTimerRunning("rewardTimer"));
    EXPECT_EQ(t.TimerCounter("rewardTimer"), " ");
    EXPECT_TRUE(t.RewardTimerExpired());
}

TEST_F(TickerTest, WithTheRewardSystemOffInitStartsNothing) {
    AddSchedule(Zintar::DelayType::Hours, {2}, 1);
    Zintar::WelkSettingsData::Instance().IsRewardSystemEnabled(false);
    Ticker(false);
    // Claimed so that a cooldown is running; without it Init would start no timer anyway and the
    // switch would prove nothing.
    rewardState->ClaimReward("gifts", "gift0");
    engine::LogCapture log;
    auto& t = Ticker();
    EXPECT_FALSE(log.Contains("RewardTimer"));
    // The switch also holds for a direct call, not just for Init.
    t.StartRewardTimer();
    EXPECT_FALSE(t.IsTimerRunning("any"));
}

// One delay unit with its list of delays, and the seconds expected once the first of three entries
// has been claimed.
struct DelayCase {
    Zintar::DelayType type;
    std::vector<std::int32_t> delays;
    float seconds;
};

class RewardDelays : public TickerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(RewardDelays, FollowTheNextEntrysIndexAndTheUnit) {
    const auto param = GetParam();
    AddSchedule(param.type, param.delays, 3);
    auto& t = Ticker(false);
    // Claimed the first entry: the next is index 1.
    rewardState->ClaimReward("gifts", "gift0");
    // The next index picks the delay: {1, 3} hours gives 3 h, or 10800 s, and {5, 10, 15} minutes
    // gives 10 min, or 600 s. The list {2} has no place for index 1, so its one delay is used, 2
    // days. The type None ignores its 5 and gives 1 second.
    EXPECT_EQ(t.GetRewardDelayInSeconds(), param.seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardDelays,
                         ::testing::Values(DelayCase{Zintar::DelayType::Hours, {1, 3}, 3 * 3600.0f},
                                           DelayCase{Zintar::DelayType::Days, {2}, 2 * 86400.0f},
                                           DelayCase{Zintar::DelayType::Minutes, {5, 10, 15}, 600.0f},
                                           DelayCase{Zintar::DelayType::None, {5}, 1.0f}),
    [](const auto& info) {
        // Names the cases after their unit. The names must differ from each other, so a second
        // case with the same unit would need a longer name.
        switch (info.param.type) {
            case Zintar::DelayType::Hours: return std::string("Hours");
            case Zintar::DelayType::Days: return std::string("Days");
            case Zintar::DelayType::Minutes: return std::string("Minutes");
            // Leaves the switch for the return below it, so that the function gives a name on each
            // path.
            case Zintar::DelayType::None: break;
        }
        return std::string("None");
    });

TEST_F(TickerTest, AScheduleWithoutEntriesOrDelaysHasNoDelay) {
    AddSchedule(Zintar::DelayType::Hours, {}, 2);
    auto& t = Ticker(false);
    engine::LogCapture log;
    EXPECT_EQ(t.GetRewardDelayInSeconds(), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "needs at least one entry and one delay"));
    // Without a delay there is nothing to wait for: the error is logged, and the cooldown reads 0
    // rather than failing.
    EXPECT_EQ(t.RewardTimerCooldown(), 0.0f);
}

TEST_F(TickerTest, AnEventTimerCountsDownToTheEventsEnd) {
    // Event ends are the clock's local times: 13:00 local is now.
    events->ends["spring"] = DateTime(2026, 3, 1, 14, 0, 0) + TimeSpan(5'000'000);
    // One minute before the clock's local 13:00, so this event has ended already.
    events->ends["over"] = DateTime(2026, 3, 1, 12, 59, 0);
    auto& t = Ticker();
    engine::LogCapture log;
    EXPECT_EQ(t.EventTimerCooldown("spring"), 3600.0f) << "milliseconds cut";
    t.StartEventTimer("spring");
    EXPECT_TRUE(log.Contains("<color=blue>EventTimer </color>: Start"));
    EXPECT_TRUE(log.Contains("<color=blue>EventTimer: </color> End Event Date: 03/01/2026 14:00:00"));
    ASSERT_TRUE(t.IsTimerRunning("spring"));
    EXPECT_EQ(t.TimerCounter("spring"), "60:00");

    t.StartEventTimer("over");
    // An event that is over is logged and starts no countdown, so no completion is raised for it.
    EXPECT_TRUE(log.Contains("<color=blue>EventTimer: </color>: Event over expired!"));
    EXPECT_FALSE(t.IsTimerRunning("over"));
    EXPECT_EQ(t.EventTimerCooldown("unknown"), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no event unknown"));

    // The same object that `t` refers to. Without an event service the cooldown is 0 and an error
    // is logged, the same value as for an unknown event, so only the log tells the two apart.
    ticker->eventSystemService = nullptr;
    EXPECT_EQ(t.EventTimerCooldown("spring"), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no event service"));
}

TEST(TickerServiceText, GetFloatReadsANumberOrGivesZero) {
    EXPECT_EQ(TickerService::GetFloat("12.5"), 12.5f);
    EXPECT_EQ(TickerService::GetFloat("-3"), -3.0f);
    EXPECT_EQ(TickerService::GetFloat("abc"), 0.0f);
    EXPECT_EQ(TickerService::GetFloat(""), 0.0f);
    // The energy timer's text for "not running" is no number, so a counter's text can be passed in
    // as it is and reads as zero.
    EXPECT_EQ(TickerService::GetFloat("Full"), 0.0f);
}

}  // namespace
}  // namespace zintar::testing
