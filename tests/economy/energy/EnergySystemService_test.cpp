// Lives over a real game database: seeding, taking and adding lives, the
// time-based recharge across periods, clock shifts and time manipulation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CaseName.h"
#include "EnergyFixture.h"
#include "data/db/SyncStatus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace zintar::testing {
namespace {

using Zintar::Data::DateTime;
using Zintar::Data::TimeSpan;
using Zintar::EnergySystemService;

// Building the service creates no balance: the index is still -1 after Init. The first
// EnergyAmount stores the maximum of 5 and raises the signal; the second finds the entry and does
// neither. The row is read back to show that the lives are not held in memory only.
TEST_F(EnergyTest, APlayerWithoutLivesIsGivenTheMaximumOnceWithOneSignal) {
    auto& energy = Service();
    EXPECT_EQ(currencies->GetIndex("energy"), -1);
    EXPECT_EQ(energy.EnergyAmount(), 5);
    EXPECT_EQ(chargeSignals, 1);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(energy.EnergyAmount(), 5);
    EXPECT_TRUE(energy.IsEnergyFull());
    EXPECT_FALSE(energy.IsEnergyPartial());
    EXPECT_EQ(chargeSignals, 1) << "only the first read seeds";
    // The seeded balance is stored.
    const auto row = nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"));
    EXPECT_EQ(row["currencies"][0]["key"], "energy");
    EXPECT_EQ(row["currencies"][0]["value"], 5);
}

TEST_F(EnergyTest, WithoutAMaximumANewPlayerHasNoLivesAndIsFullAndEmptyAtOnce) {
    // A missing maximum reads as 0, so 0 lives equal the maximum and count as full and empty
    // together.
    RemoveParameter("EnergySystemMaxCharge");
    auto& energy = Service();
    EXPECT_EQ(energy.MaxEnergy(), 0);
    EXPECT_EQ(energy.EnergyAmount(), 0);
    EXPECT_TRUE(energy.IsEnergyFull());
    EXPECT_TRUE(energy.IsEnergyEmpty());
    EXPECT_FALSE(energy.IsEnergyPartial());
    EXPECT_EQ(currencies->GetIndex("energy"), 0) << "the entry exists now";
}

TEST_F(EnergyTest, ParametersAreReadOnEveryUse) {
    auto& energy = Service();
    EXPECT_EQ(energy.MaxCooldownTimer(), 300);
    SetParameter("EnergySystemMaxCharge", "int", "7");
    // The spaces around the number are accepted, and once the row is gone the default of 300 s
    // returns.
    SetParameter("EnergySystemRechargeTime", "string", " 120 ");
    EXPECT_EQ(energy.MaxEnergy(), 7);
    EXPECT_EQ(energy.MaxCooldownTimer(), 120);
    RemoveParameter("EnergySystemRechargeTime");
    EXPECT_EQ(energy.MaxCooldownTimer(), 300);
}

TEST_F(EnergyTest, ARechargeTimeThatIsNotAWholeNumberIsAConfigurationErrorAndTheDefaultApplies) {
    auto& energy = Service();
    // Trailing text, a fraction, a double sign and a number beyond 32 bits (99999999999 against
    // 2147483647) are among the refused texts. The log is captured anew for each one, so each must
    // cause its own error.
    for (const char* text : {"5m", "2.5", "", "+-3", "99999999999"}) {
        SetParameter("EnergySystemRechargeTime", "string", text);
        engine::LogCapture log;
        EXPECT_EQ(energy.MaxCooldownTimer(), 300) << text;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "must be a whole number of seconds")) << text;
    }
    SetParameter("EnergySystemRechargeTime", "string", "+60");
    EXPECT_EQ(energy.MaxCooldownTimer(), 60);
}

// A request is all or nothing: 2 from a balance of 1 takes no life at all. The last charge lies
// four hours back, many periods, yet the balance is still 0 at the end: consuming and reading do
// not recharge.
TEST_F(EnergyTest, ConsumingTakesLivesOnlyWhenEnoughAreHeldAndLeavesTheClock) {
    StoreLives(1);
    StoreLastCharge("2026-03-01T10:00:00");
    auto& energy = Service();
    engine::LogCapture log;
    energy.ConsumeEnergy(2);
    EXPECT_EQ(Lives(), 1);
    EXPECT_EQ(consumeSignals, 0);
    energy.ConsumeEnergy(-1);
    EXPECT_EQ(Lives(), 1) << "a negative amount would add lives";
    EXPECT_EQ(consumeSignals, 0);

    energy.ConsumeEnergy(1);
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(consumeSignals, 1);
    EXPECT_TRUE(log.Contains("<color=green>EnergySystemService</color>: Consuming energy by 1"));
    EXPECT_EQ(energyState->LastChargeTime(), "2026-03-01T10:00:00");
    EXPECT_TRUE(energy.IsEnergyEmpty());
}

// Consuming reads a missing entry as 0 without creating one. If it stored that 0, the later
// EnergyAmount would find an entry and the new player would start without the 5 lives.
TEST_F(EnergyTest, TakingLivesFromAPlayerWithoutAnEntryTakesNothingAndSeedsNothing) {
    auto& energy = Service();
    ASSERT_EQ(currencies->GetIndex("energy"), -1);
    engine::LogCapture log;
    energy.ConsumeEnergy(1);
    EXPECT_EQ(currencies->GetIndex("energy"), -1) << "the missing balance holds 0 lives: nothing to take";
    EXPECT_EQ(chargeSignals, 0);
    EXPECT_EQ(consumeSignals, 0);
    EXPECT_FALSE(log.Contains("Consuming energy by"));
    // The first read still gives the new player full lives.
    EXPECT_EQ(energy.EnergyAmount(), 5);
    EXPECT_EQ(chargeSignals, 1);
}

TEST_F(EnergyTest, ChargingWhileFullChangesNothingNotEvenTheClock) {
    StoreLives(5);
    StoreLastCharge("2026-03-01T10:00:00");
    auto& energy = Service();
    engine::LogCapture log;
    // Even with overcharge allowed, a balance of exactly 5 stops the charge before the signal and
    // the clock.
    energy.ChargeEnergy(1, true);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(chargeSignals, 0);
    EXPECT_EQ(energyState->LastChargeTime(), "2026-03-01T10:00:00");
    EXPECT_TRUE(log.Contains("Energy full - skipping charge"));
}

// A charge applied to a held balance. The difference between expected and held is the number of
// lives that the log line must name.
struct ChargeCase {
    int held;
    int charge;
    bool overcharge;
    int expected;
};

class EnergyCharges : public EnergyTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(EnergyCharges, AddTheirLivesUpToTheMaximumAndRestartTheClock) {
    const auto param = GetParam();
    NotFirstRun();
    StoreLives(param.held);
    StoreLastCharge("2026-03-01T10:00:00");
    // Sets the sync mark to 0 first, so that the Outdated found at the end is not left over from
    // before.
    Sql(Local(), "UPDATE state SET state_sync = 0 WHERE state_id = 'energyState'");
    auto& energy = Service();
    engine::LogCapture log;
    energy.ChargeEnergy(param.charge, param.overcharge);
    EXPECT_EQ(Lives(), param.expected);
    EXPECT_EQ(chargeSignals, 1) << "raised even when nothing was added";
    EXPECT_TRUE(log.Contains("Charging energy by " + std::to_string(param.expected - param.held)));
    EXPECT_EQ(energyState->LastChargeTime(), NowText());
    EXPECT_EQ(nlohmann::json::parse(StoredEnergyRow())["lastChargeTime"], NowText());
    EXPECT_EQ(StateSync("energyState"), static_cast<int>(Zintar::SyncStatus::Outdated));
}

// With a maximum of 5, 3 + 5 stops at 5 and with overcharge reaches 8; -1 adds nothing rather than
// taking a life. The 7 above the maximum is kept, not cut to 5. Unlike exactly 5 it does not count
// as full here: the charge adds 0, raises the signal and restarts the clock.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyCharges,
                         ::testing::Values(ChargeCase{3, 5, false, 5}, ChargeCase{3, 1, false, 4},
                                           ChargeCase{3, -1, false, 3}, ChargeCase{3, 5, true, 8},
                                           ChargeCase{0, 2147483647, false, 5}, ChargeCase{7, 1, false, 7}),
    [](const auto& info) {
        const auto& c = info.param;
        // GoogleTest names may hold only letters, digits and underscores, which a charge of -1
        // would break, so the text goes through CaseName. "Over" keeps the two cases of 3 and 5
        // apart, since names must be unique.
        return ::Zintar::testing::CaseName("Held" + std::to_string(c.held) + "Charge" + std::to_string(c.charge) +
                                           (c.overcharge ? "Over" : ""));
    });

// The charge spends the first-run flag but still gives its life: the skip holds for the time-based
// recharge only. With the flag stored, the recharge after 301 s adds the fourth life.
TEST_F(EnergyTest, AnExplicitChargeAlwaysAddsItsLivesAndUsesUpTheFirstRunSkip) {
    StoreLives(2);
    auto& energy = Service();
    ASSERT_FALSE(Zintar::ZRPreferences::HasKey("firstTimer"));
    energy.ChargeEnergy(1, false);
    EXPECT_EQ(Lives(), 3) << "a bought refill or a gift is never swallowed by the first run";
    EXPECT_EQ(chargeSignals, 1);
    EXPECT_TRUE(Zintar::ZRPreferences::HasKey("firstTimer"));

    // The refill started the clock from a real time: the recharge that follows counts.
    Advance(301);
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(chargeSignals, 2);
}

// No charge time is stored here, so Init sets it to now. After 301 s a period has passed, but the
// first recharge only sets the flag and restarts the clock, with the lives still at 4. From there
// 150 s leave 2:30, and another 151 s make 301, which adds the fifth life.
TEST_F(EnergyTest, ANewRowStartsItsClockAtTheStartAndTheFirstRechargeOnlyRestartsIt) {
    StoreLives(4);
    auto& energy = Service();
    EXPECT_EQ(energyState->LastChargeTime(), NowText()) << "no year-1 charge time is kept";
    EXPECT_EQ(nlohmann::json::parse(StoredEnergyRow())["lastChargeTime"], NowText());
    Advance(301);
    engine::LogCapture log;
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(chargeSignals, 0);
    EXPECT_TRUE(log.Contains("First time run - skipping charge"));
    EXPECT_EQ(energyState->LastChargeTime(), NowText());
    EXPECT_EQ(Zintar::ZRPreferences::GetValue("firstTimer", false), true);

    Advance(150);
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "2:30");
    Advance(151);
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(chargeSignals, 1);
}

// A charge time in year one stands for no charge, even when it is not exactly the default. Taken
// as a real time it would lie some two thousand years back and call for a shift, so Init replaces
// it with the present.
TEST_F(EnergyTest, AYearOneTimeThatAnEarlierShiftMovedIsNoChargeAndRestartsAtTheStart) {
    NotFirstRun();
    StoreLives(5);
    StoreLastCharge("0001-01-01T00:13:09");
    Zintar::ZRPreferences::SetValue("ServerTime", std::string("2026-02-28T10:00:00"));
    engine::LogCapture log;
    Service();
    EXPECT_EQ(energyState->LastChargeTime(), NowText());
    EXPECT_FALSE(log.Contains("Restting last charge time")) << "nothing is left to shift";
}

TEST_F(EnergyTest, TheFirstRunFlagSurvivesARestart) {
    // Asking uses the answer up: FirstTimeRun stores the flag when it returns true, so the second
    // call gets false. Dropping the preferences in memory makes the last call rely on the file.
    auto& energy = Service();
    EXPECT_TRUE(energy.FirstTimeRun());
    EXPECT_FALSE(energy.FirstTimeRun());
    engine::PlayerPrefs::ResetForTests();  // a restart on the same files
    EXPECT_FALSE(energy.FirstTimeRun());
}

// The last charge lies secondsAgo before the clock's start; text is the time left that the query
// must return.
struct RechargeCase {
    int held;
    std::int64_t secondsAgo;
    const char* text;
    int expected;
};

class EnergyRecharge : public EnergyTest, public ::testing::WithParamInterface<RechargeCase> {};

TEST_P(EnergyRecharge, ChargesTheWholePeriodsThatPassedAndDropsTheRest) {
    const auto param = GetParam();
    NotFirstRun();
    StoreLives(param.held);
    StoreLastCharge(LocalTextAgo(param.secondsAgo));
    auto& energy = Service();
    // The query does the recharging itself before it answers, so the lives are read after it.
    // However many periods are added, one signal is raised.
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), param.text);
    EXPECT_EQ(Lives(), param.expected);
    EXPECT_EQ(chargeSignals, param.expected == param.held ? 0 : 1);
    if (param.expected != param.held) {
        EXPECT_EQ(energyState->LastChargeTime(), NowText());
    }
}

// The limit is strict: at 300 s the answer is 0:00 and no life comes, at 301 s one does. 1,000 s
// hold three periods, 2 + 3 = 5. 700 s hold two, 1 + 2 = 3, and the remaining 100 s are dropped:
// the answer is 5:00, not 3:20.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyRecharge,
                         ::testing::Values(RechargeCase{4, 299, "0:01", 4}, RechargeCase{4, 300, "0:00", 4},
                                           RechargeCase{4, 301, "5:00", 5}, RechargeCase{2, 1000, "5:00", 5},
                                           RechargeCase{1, 700, "5:00", 3}, RechargeCase{0, 1, "4:59", 0},
                                           // More than a year ago, nothing stored at the last pause: charged up.
                                           RechargeCase{0, 40'000'000, "5:00", 5}),
    [](const auto& info) {
        return ::Zintar::testing::CaseName("Held" + std::to_string(info.param.held) + "ChargedSecondsAgo" +
                                           std::to_string(info.param.secondsAgo));
    });

TEST_F(EnergyTest, ALastChargeInTheFutureIsTakenAsTimeManipulationAndRestartsAtNow) {
    NotFirstRun();
    StoreLives(3);
    // Minus 50 puts the charge 50 s ahead of the clock. Restarting at now limits the wait to one
    // period instead of a period plus 50 s, and no life is given or taken.
    StoreLastCharge(LocalTextAgo(-50));
    auto& energy = Service();
    engine::LogCapture log;
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    // A plain log line: only the negative time left is an error.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Message,
                             "<color=green>EnergySystemService</color>: TimeLeftUntilNextCharge - possible time "
                             "manipulation, time since last charge : -50"));
    EXPECT_FALSE(log.Contains(engine::LogChannel::Warning, "possible time manipulation"));
    EXPECT_FALSE(log.Contains(engine::LogChannel::Error, "possible time manipulation"));
    EXPECT_EQ(energyState->LastChargeTime(), NowText());
    EXPECT_EQ(Lives(), 3);
}

// The run is an hour old, 1 of 5 lives, the last life came 100 s ago. Moving
// the device clock back and then right again once gave lives (3 for 600 s, 5
// for 7,200 s): the game clock followed the device clock backwards and the
// span was counted twice.
TEST_F(EnergyTest, MovingTheDeviceClockBackAndRightAgainWinsNoLives) {
    for (const std::int64_t back : {600, 7'200}) {
        SCOPED_TRACE(back);
        clock = std::make_shared<Zintar::ManualClockSource>(StartTime(), Zintar::Data::TimeSpan::FromSeconds(Offset));
        serverTime->SetClockSource(clock);
        NotFirstRun();
        StoreLives(1);
        auto& energy = Service();
        Advance(3'500);
        StoreLastCharge(LocalTextAgo(0));
        // The model is already loaded, so the row written underneath it has to be read again.
        energyState->Load();
        Advance(100);
        EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "3:20");

        const auto deviceNow = clock->UtcNow();
        // 600 s back stays within the run, 7,200 s lies before its start. Neither move changes the
        // 200 s left, nor does the return, which lands one second past the old time. The later
        // Advance does count: 100 + 201 = 301 s, just over a period.
        clock->Set(deviceNow - Zintar::Data::TimeSpan::FromSeconds(back));
        EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "3:20");
        clock->Set(deviceNow + Zintar::Data::TimeSpan::FromSeconds(1));
        EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "3:20");
        EXPECT_EQ(Lives(), 1);
        // Time that really passes still recharges.
        Advance(201);
        EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
        EXPECT_EQ(Lives(), 2);
    }
}

TEST_F(EnergyTest, TheDebugSkipMovesTheRechargeBothWays) {
    NotFirstRun();
    StoreLives(1);
    auto& energy = Service();
    energy.ChargeEnergy(1, false);  // starts the clock at now: 2 lives
    // 650 s hold two periods, 2 + 2 = 4, and the clock restarts at the skipped time. Without the
    // skip that charge lies 650 s ahead, so the query restarts it at now, and 299 s later one
    // second is left.
    serverTime->SetSkipTimeForDebug(TimeSpan::FromSeconds(650));
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 4) << "two whole periods";

    // Taking the skip back puts the clock before the last charge.
    serverTime->SetSkipTimeForDebug(TimeSpan());
    engine::LogCapture log;
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_TRUE(log.Contains("possible time manipulation"));
    EXPECT_EQ(Lives(), 4);
    Advance(299);
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "0:01");
}

TEST_F(EnergyTest, AServerTimeArrivingLaterOrEarlierThanTheDeviceClockShiftsTheRecharge) {
    NotFirstRun();
    StoreLives(2);
    auto& energy = Service();
    energy.ChargeEnergy(1, false);  // 3 lives, clock started at the device's 14:00 local
    // 630 s hold two periods, 3 + 2 = 5. The charge now stands at 14:10:30 local, so the return to
    // 14:00 puts it in the future and the query moves it back to 14:00:00; the 60 s that follow
    // leave 4:00.
    serverTime->Set("2026-03-01T12:10:30Z");  // ten and a half minutes later
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 5);

    energy.ConsumeEnergy(1);
    serverTime->Set("2026-03-01T12:00:00Z");  // back before the last charge
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(energyState->LastChargeTime(), "2026-03-01T14:00:00");
    Advance(60);
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "4:00");
}

// The stored server time is four minutes after the last charge, so only these 240 s count and the
// long absence is ignored. The charge moves to 240 s before now, which leaves 60 of 300 s and adds
// no life.
TEST_F(EnergyTest, AShiftOfMoreThanAYearCountsOnlyTheTimeUntilTheGameLastLeftTheForeground) {
    NotFirstRun();
    StoreLives(4);
    StoreLastCharge("2024-06-01T08:00:00");
    Zintar::ZRPreferences::SetValue("ServerTime", std::string("2024-06-01T08:04:00"));
    engine::LogCapture log;
    auto& energy = Service();  // Init runs the check
    EXPECT_TRUE(log.Contains("AdjustForShiftInServerTime - shift in time since last charge"));
    EXPECT_TRUE(log.Contains("Restting last charge time due to shift in server time"));
    EXPECT_EQ(energyState->LastChargeTime(), LocalTextAgo(240));
    EXPECT_TRUE(log.Contains("Adjusted for shift in server time - lastCharge:06/01/2024 08:00:00, "
                             "serverTimeWhenLastWentToBackground:06/01/2024 08:04:00 difference:00:04:00 setting last "
                             "charge time to: " +
                             LocalTextAgo(240)));
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "1:00");
    EXPECT_EQ(Lives(), 4);
}

// The stored server time is a month before the last charge, so there is no span to carry over. The
// shift is noticed and logged, but the charge time stays.
TEST_F(EnergyTest, AShiftWithoutALaterStoredServerTimeIsLeftAlone) {
    NotFirstRun();
    StoreLives(5);
    StoreLastCharge("2024-06-01T08:00:00");
    Zintar::ZRPreferences::SetValue("ServerTime", std::string("2024-05-01T08:00:00"));
    engine::LogCapture log;
    Service();
    EXPECT_TRUE(log.Contains("AdjustForShiftInServerTime - shift in time since last charge"));
    EXPECT_FALSE(log.Contains("Restting last charge time"));
    EXPECT_EQ(energyState->LastChargeTime(), "2024-06-01T08:00:00");
}

TEST_F(EnergyTest, AFailedShiftAdjustmentIsLoggedAndChangesNothing) {
    NotFirstRun();
    StoreLives(5);
    StoreLastCharge("2020-01-01T00:00:00");
    // So far ahead that now minus the difference lies before the calendar.
    Zintar::ZRPreferences::SetValue("ServerTime", std::string("9999-01-01T00:00:00"));
    engine::LogCapture log;
    // The failed subtraction does not escape from Init, so the service still starts.
    Service();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "ERROR - Could not adjust last charge for shift in server time. "));
    EXPECT_EQ(energyState->LastChargeTime(), "2020-01-01T00:00:00");
}

// Init replaces the text with the present time, so the query that follows sees a full period left.
TEST_F(EnergyTest, AnUnreadableLastChargeTimeIsLoggedAndRestartsTheClock) {
    NotFirstRun();
    StoreLives(3);
    StoreLastCharge("yesterday");
    engine::LogCapture log;
    auto& energy = Service();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the last charge time \"yesterday\" cannot be read"));
    EXPECT_EQ(energyState->LastChargeTime(), NowText());
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
}

// 120 - 400 = -280 s left. The answer is the fixed 5:00, not the configured 2:00, and the charge
// time stays as it was. With a period of -10 the result is negative as well, -410.
TEST_F(EnergyTest, ANegativeTimeLeftShowsTheFixed300SecondsNotThePeriod) {
    NotFirstRun();
    SetParameter("EnergySystemRechargeTime", "string", "120");
    // Full lives are not recharged, so a time-left query long after the last charge runs negative.
    StoreLives(5);
    StoreLastCharge(LocalTextAgo(400));
    auto& energy = Service();
    engine::LogCapture log;
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "TimeLeftUntilNextCharge ERROR : 40"));
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(energyState->LastChargeTime(), LocalTextAgo(400));

    // A negative period is no better.
    SetParameter("EnergySystemRechargeTime", "string", "-10");
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
}

// 10 s are more than a period of 0, so the query does charge, but by 0 lives. The signal is still
// raised and the clock set to now, which leaves 0:00.
TEST_F(EnergyTest, AZeroPeriodRestartsTheClockOnEveryQueryWithoutAddingLives) {
    NotFirstRun();
    SetParameter("EnergySystemRechargeTime", "string", "0");
    StoreLives(3);
    StoreLastCharge(LocalTextAgo(10));
    auto& energy = Service();
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "0:00");
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(chargeSignals, 1);
    EXPECT_EQ(energyState->LastChargeTime(), NowText());
}

// 300 - 61 = 239 reaches the callback, whose text is returned unchanged. The default text pads the
// seconds to two digits and does not turn minutes into hours, so 3,600 s read 60:00.
TEST_F(EnergyTest, TheStringifierGetsTheWholeSecondsLeft) {
    NotFirstRun();
    StoreLives(4);
    StoreLastCharge(LocalTextAgo(61));
    auto& energy = Service();
    int given = -1;
    EXPECT_EQ(energy.TimeLeftUntilNextCharge([&given](int seconds) {
        given = seconds;
        return std::string("left");
    }),
              "left");
    EXPECT_EQ(given, 239);
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {299, "4:59"}, {300, "5:00"}, {0, "0:00"}, {61, "1:01"}, {3600, "60:00"}})
        EXPECT_EQ(EnergySystemService::DefaultTimeUntilNextChargeStringfier(seconds), text);
}

// EnergyAmount answers with the maximum of 5 although nothing could be stored. A signal here would
// make the listener read again, find no entry again and signal again, without end, so a failed
// seeding must stay silent.
TEST_F(EnergyTest, AnUnreadableCurrencyRowNeitherSeedsNorSignalsSoListenersCannotLoop) {
    Sql(Local(), "UPDATE state SET state_data = 'not json' WHERE state_id = 'currencyState'");
    auto& energy = Service();
    // A listener that reads the lives again, as the lives counter does.
    charged->AddListener([&energy] { energy.EnergyAmount(); });
    engine::LogCapture log;
    EXPECT_EQ(energy.EnergyAmount(), 5);
    EXPECT_EQ(chargeSignals, 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "could not create the energy balance"));
}

// With the year-one default as charge time, the gap would hold enough periods to fill the lives at
// once. The query therefore leaves the recharge out, and the damaged row is not overwritten. An
// explicit charge does not depend on that row: 2 + 1 = 3.
TEST_F(EnergyTest, AnUnreadableEnergyRowRechargesNothingInsteadOfRefillingEveryLostLife) {
    NotFirstRun();
    StoreLives(2);
    Sql(Local(), "UPDATE state SET state_data = 'not json' WHERE state_id = 'energyState'");
    auto& energy = Service();
    engine::LogCapture log;
    // Without a row no clock can be kept: the recharge waits, the full period is shown.
    EXPECT_EQ(energy.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(chargeSignals, 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no recharge until the energy row can be read"));
    EXPECT_FALSE(log.Contains("TimeLeftUntilNextCharge ERROR"));
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'energyState'"), "not json");
    // A bought refill still adds its lives.
    energy.ChargeEnergy(1, false);
    EXPECT_EQ(Lives(), 3);
}

TEST_F(EnergyTest, LivesAndTheLastChargeSurviveARestart) {
    NotFirstRun();
    StoreLives(2);
    auto& energy = Service();
    energy.ChargeEnergy(1, false);
    const std::string charged = energyState->LastChargeTime();
    // The service is released before its database closes, and Service then builds new models on
    // the reopened one. The 310 s in between hold one period, which adds the fourth life; the odd
    // 10 s are dropped.
    service.reset();
    db->Terminate();
    db = std::shared_ptr<Zintar::GameDB>(GameDbTest::Start());
    Advance(310);
    auto& again = Service();
    EXPECT_EQ(energyState->LastChargeTime(), charged);
    EXPECT_EQ(again.TimeLeftUntilNextCharge(), "5:00");
    EXPECT_EQ(Lives(), 4);
}

// The default is the year-one time that the service reads as no charge yet, and a row without the
// field gets the same. Clone gives a separate object: setting data to "x" leaves the copy's time
// alone.
TEST(EnergyStateData, TheRowTextAndLogTextCarryTheLastChargeTime) {
    Zintar::EnergyStateData data;
    EXPECT_EQ(data.GetStateName(), "energyState");
    EXPECT_EQ(data.ToLogString(), "lastChargeTime:0001-01-01T00:00:00");
    data.lastChargeTime = "2026-03-01T14:00:00";
    auto copy = data.Clone();
    data.lastChargeTime = "x";
    EXPECT_EQ(copy->ToLogString(), "lastChargeTime:2026-03-01T14:00:00");
    EXPECT_EQ(nlohmann::json(data), nlohmann::json::parse(R"({"lastChargeTime": "x"})"));
    EXPECT_EQ(nlohmann::json::parse("{}").get<Zintar::EnergyStateData>().lastChargeTime, "0001-01-01T00:00:00");
}

}  // namespace
}  // namespace zintar::testing
