/*
 * Exercises the game clock, mostly through a hand-driven source two hours ahead of UTC and, in the
 * closing tests, through the engine's own time. Local time comes out as a base plus the whole
 * seconds counted since, plus a debug skip. The base is the source's wall clock until a server
 * time is set. Pause and quit signals write the base and the count to preferences separately, and
 * Init reads them back, so tests of a restart must store first and call Init afterwards.
 */
#include "server/time/ServerTime.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "server/preferences/ZRPreferences.h"

namespace {

using namespace Zintar;
using Data::DateTime;
using Data::DateTimeKind;
using Data::TimeSpan;

// Counts requests for the server time. The other overrides exist only to satisfy the interface and
// do nothing.
class RecordingSync final : public ISyncService {
public:
    int serverTimeRequests = 0;
    int GetMaxProgress() override { return 0; }
    void ReportMaxProgress(int) override {}
    void SyncData() override {}
    void GetServerTime() override { ++serverTimeRequests; }
};

// A clock two hours ahead of UTC, starting at 2026-03-03 08:00:00 UTC.
class ServerTimeTest : public ::testing::Test {
protected:
    // The source replaces the clock's default one before a test body runs, so each test begins at
    // 10:00:00 local with nothing counted.
    ServerTimeTest() { clock.SetClockSource(source); }
    // Keeps the fraction of a second as ticks, so 59.9 reaches the clock as 59.9 and the cut to
    // whole seconds is left to the code under test.
    void Advance(double seconds) {
        source->Advance(TimeSpan(static_cast<std::int64_t>(seconds * TimeSpan::TicksPerSecond)));
    }
    std::shared_ptr<ManualClockSource> source =
        std::make_shared<ManualClockSource>(DateTime(2026, 3, 3, 8, 0, 0), TimeSpan::FromHours(2));
    ServerTime clock;
};

TEST_F(ServerTimeTest, BeforeAnyServerTimeTheClockRunsOnTheSourcesLocalTime) {
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 3, 10, 0, 0));
    EXPECT_EQ(clock.GetLocalTime().Kind(), DateTimeKind::Local);
    // 59.9 seconds count as 59: the fraction is cut, not rounded.
    Advance(59.9);
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 3, 10, 0, 59));
}

TEST_F(ServerTimeTest, ASetServerTimeIsTheBaseAndTheCountStartsAgain) {
    clock.Set("2015-01-01T12:00:00Z");
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2015, 1, 1, 14, 0, 0));
    Advance(10.6);
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2015, 1, 1, 14, 0, 10));
    EXPECT_EQ(clock.CountedTimeDiff(), TimeSpan::FromSeconds(10));
    // The counted difference is taken off again for the server; now on the clock keeps it.
    EXPECT_EQ(clock.ToServerString(clock.GetLocalTime()), "2015-01-01T12:00:00Z");
    EXPECT_EQ(clock.GetAsServerString(), "2015-01-01T12:00:10Z");

    // Midnight at +01:00 is 23:00 UTC on the first, so 01:00 local on the second. The ten seconds
    // counted above are gone because Set restarts the count.
    clock.Set("2015-01-02T00:00:00+01:00");
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2015, 1, 2, 1, 0, 0));
}

TEST_F(ServerTimeTest, AnUnreadableServerTimeIsLoggedAndTheClockKeepsCounting) {
    EXPECT_TRUE(clock.Set("2015-01-01T12:00:00Z"));
    Advance(7);
    engine::LogCapture log;
    EXPECT_FALSE(clock.Set("not a date"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "not a date"));
    // Neither the base nor the count moved.
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2015, 1, 1, 14, 0, 7));
}

TEST_F(ServerTimeTest, TheDebugSkipMovesTheClockForward) {
    clock.SetSkipTimeForDebug(TimeSpan::FromHours(25));
    // 10:00 on the 3rd plus 25 hours is 11:00 on the 4th.
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 4, 11, 0, 0));
    // The setter replaces the skip rather than adding to it, so the old value is passed in again:
    // 25 h + 30 min moves 10:00 to 11:30 on the next day.
    clock.SetSkipTimeForDebug(clock.SkipTimeForDebug() + TimeSpan::FromMinutes(30));
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 4, 11, 30, 0));
}

// Advance moves both the source's wall clock and its passage of time, while source->Set moves the
// wall clock alone. The count follows only the passage of time.
TEST_F(ServerTimeTest, TheDeviceClockMovedBackOrForwardLeavesTheGameClockCountingOnlyTimePassed) {
    Advance(30);
    source->Set(DateTime(2026, 3, 3, 7, 0, 0));  // back 1 h 0 min 30 s
    EXPECT_EQ(clock.CountedTimeDiff(), TimeSpan::FromSeconds(30));
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 3, 10, 0, 30));
    Advance(5);
    source->Set(DateTime(2026, 3, 4, 8, 0, 0));  // forward a day
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 3, 10, 0, 35));
    // A server time is the base again; the count goes on from it on the same clock.
    clock.Set("2015-01-01T12:00:00Z");
    source->Set(DateTime(2000, 1, 1, 0, 0, 0));
    Advance(2);
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2015, 1, 1, 14, 0, 2));
    // A new source (the same one again) restarts at its wall clock as it reads now.
    clock.SetClockSource(source);
    // The wall clock was set to midnight and then advanced by 2 seconds, which with the two-hour
    // zone reads 02:00:02. The 2015 server base is dropped along with the old count.
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2000, 1, 1, 2, 0, 2));
}

TEST_F(ServerTimeTest, ToLocalReadsZonesAndCutsTheFraction) {
    struct Case {
        const char* text;
        DateTime local;
    };
    // An offset is taken off to reach UTC, then two hours are added. 12:00 at -01:30 is 13:30 UTC
    // and 15:30 local; 01:00 at +05 is 20:00 UTC the day before, so 22:00 local on 31 December.
    const Case cases[] = {
        {"2015-01-01T12:00:00Z", DateTime(2015, 1, 1, 14, 0, 0)},
        {"2015-01-01T12:00:00.9999999Z", DateTime(2015, 1, 1, 14, 0, 0)},
        {"2015-01-01T12:00:00.5+01:00", DateTime(2015, 1, 1, 13, 0, 0)},
        {"2015-01-01T12:00:00-0130", DateTime(2015, 1, 1, 15, 30, 0)},
        {"2015-01-01T01:00:00+05", DateTime(2014, 12, 31, 22, 0, 0)},
        {" 2015-01-01 12:00 ", DateTime(2015, 1, 1, 12, 0, 0)},  // no zone: already local
        {"2016-02-29", DateTime(2016, 2, 29, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime local = clock.ToLocal(std::string_view(c.text));
        EXPECT_EQ(local, c.local);
        // Rounding would have turned .9999999 into the next second; a zero remainder shows the
        // fraction is cut off.
        EXPECT_EQ(local.Ticks() % TimeSpan::TicksPerSecond, 0);
    }
    // Each text breaks one rule: no date at all, month 13, 29 February outside a leap year, hour
    // 24, an unknown zone letter, an offset as large as 15 hours, a month and day without padding,
    // an hour without minutes.
    for (const char* bad : {"", "yesterday", "2015-13-01T00:00:00Z", "2015-02-29T00:00:00Z", "2015-01-01T24:00:00Z",
                            "2015-01-01T12:00:00Q", "2015-01-01T12:00:00+15:00", "2015-1-1", "2015-01-01T12"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(clock.ToLocal(std::string_view(bad)), engine::FormatException);
    }
    // The extra 1234567 ticks are less than a second. The overload taking a DateTime cuts them
    // too, and a value already marked local keeps its hour.
    const DateTime withFraction(DateTime(2015, 1, 1, 12, 0, 0).Ticks() + 1234567, DateTimeKind::Local);
    EXPECT_EQ(clock.ToLocal(withFraction), DateTime(2015, 1, 1, 12, 0, 0));
}

TEST_F(ServerTimeTest, ToServerStringWritesUtcWithoutFractionAndStopsAtTheCalendarsStart) {
    // The kind decides the shift: a local 00:30 loses two hours and falls back into the previous
    // year, while the same reading marked UTC is written as it stands.
    EXPECT_EQ(clock.ToServerString(DateTime(2015, 1, 1, 0, 30, 0, DateTimeKind::Local)), "2014-12-31T22:30:00Z");
    EXPECT_EQ(clock.ToServerString(DateTime(2015, 1, 1, 0, 30, 0, DateTimeKind::Utc)), "2015-01-01T00:30:00Z");
    Advance(5);
    // Taking the five counted seconds off the earliest date would run below the calendar, so the
    // result stays at its first instant.
    EXPECT_EQ(clock.ToServerString(DateTime()), "0001-01-01T00:00:00Z");
}

// The date is kept even for times before six, so for 05:59:59 the day start lies one second ahead
// rather than on the previous day.
TEST_F(ServerTimeTest, TheDayStartIsSixOnTheSameDate) {
    for (const DateTime& any : {DateTime(2026, 3, 3, 0, 0, 0), DateTime(2026, 3, 3, 5, 59, 59),
                                DateTime(2026, 3, 3, 23, 59, 59)}) {
        EXPECT_EQ(clock.GetDateStart(any), DateTime(2026, 3, 3, 6, 0, 0));
    }
    EXPECT_EQ(clock.NewDayHour(), 6);
}

TEST_F(ServerTimeTest, IsNewDayCountsGameDaysThatStartAtSix) {
    clock.Set("2026-03-10T08:00:00Z");  // 10:00 local
    struct Case {
        const char* lastStoredDay;
        bool newDay;
    };
    // Today's start is 10 March 06:00. A stored time exactly 24 hours earlier is a new day because
    // the clock is past six; one 21 hours earlier is not; 48 hours is. Text that can't be read
    // counts as a new day.
    const Case atTen[] = {
        {"2026-03-10T06:30:00", false},  // today
        {"2026-03-09T06:00:00", true},   // yesterday's start, and now is past six
        {"2026-03-09T09:00:00", false},  // less than a whole day before today's start
        {"2026-03-08T06:00:00", true},   // two days
        {"2026-03-11T06:00:00", false},  // in the future
        {"garbage", true},
    };
    for (const auto& c : atTen) {
        SCOPED_TRACE(c.lastStoredDay);
        EXPECT_EQ(clock.IsNewDay(c.lastStoredDay), c.newDay);
    }
    // Exactly one day before today's start, with now at six sharp: not yet.
    clock.Set("2026-03-10T04:00:00Z");  // 06:00 local
    // The same stored time gave true at 10:00, so for a gap of exactly one day the current time
    // has to be later than six, not equal to it.
    EXPECT_FALSE(clock.IsNewDay("2026-03-09T06:00:00"));
}

TEST_F(ServerTimeTest, TodaysStartAndTheNoonOfADayAreWrittenForTheServer) {
    clock.Set("2026-03-10T20:30:00Z");  // 22:30 local
    // The day start is 06:00 local, written as 04:00 UTC.
    EXPECT_EQ(clock.GetTodayStart(), "2026-03-10T04:00:00Z");
    // Despite its name, TruncateTime gives noon of the date, not midnight.
    EXPECT_EQ(ServerTime::TruncateTime(DateTime(2026, 3, 10, 23, 59, 59)), DateTime(2026, 3, 10, 12, 0, 0));
}

TEST_F(ServerTimeTest, AStartRestoresTheStoredBaseAndCountAndGoesOnCounting) {
    auto paused = std::make_shared<GamePausedSignal>();
    {
        ServerTime first;
        first.SetClockSource(source);
        first.gamePausedSignal = paused;
        first.Init();
        first.Set("2015-01-01T12:00:00Z");
        // The 90.6 seconds are stored as 90, apart from the base, when the pause signal is
        // dispatched.
        Advance(90.6);
        paused->Dispatch();
    }
    // The base is stored as local time without a zone and without the counted seconds: 12:00 UTC
    // became 14:00.
    EXPECT_EQ(ZRPreferences::GetValue(ServerTime::Tag, std::string()), "2015-01-01T14:00:00");
    // The device clock moved a year while the game was closed: the restored clock ignores it.
    source->Set(DateTime(2027, 3, 3, 8, 0, 0));
    ServerTime next;
    next.SetClockSource(source);
    next.Init();
    // The restored base of 14:00:00 plus the 90 stored seconds.
    EXPECT_EQ(next.GetLocalTime(), DateTime(2015, 1, 1, 14, 1, 30));
    Advance(10);
    EXPECT_EQ(next.GetLocalTime(), DateTime(2015, 1, 1, 14, 1, 40));
    // Restored seconds are taken off like fresh ones: 14:01:40 less 100 seconds and two hours is
    // 12:00:00 UTC.
    EXPECT_EQ(next.ToServerString(next.GetLocalTime()), "2015-01-01T12:00:00Z");
    // Restarting the count keeps what was counted.
    next.ReCalculateTimeDiffFromServer();
    Advance(1);
    // 90 restored, 10 before the restart of the count and 1 after it.
    EXPECT_EQ(next.CountedTimeDiff(), TimeSpan::FromSeconds(101));
}

TEST_F(ServerTimeTest, AStoredBaseThatCannotBeReadLeavesTheDevicesTime) {
    ZRPreferences::SetValue(ServerTime::Tag, "03/03/2015 12:00:00");
    // A readable count beside an unreadable base. It must be ignored too, or the clock would start
    // at 10:00:50.
    ZRPreferences::SetValue(ServerTime::TimeDiff, 50);
    engine::LogCapture log;
    clock.Init();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "03/03/2015"));
    EXPECT_EQ(clock.GetLocalTime(), DateTime(2026, 3, 3, 10, 0, 0));
}

TEST_F(ServerTimeTest, PauseStoresTheBaseAndTheWholeCountedSeconds) {
    auto paused = std::make_shared<GamePausedSignal>();
    auto quit = std::make_shared<GameQuitSignal>();
    clock.gamePausedSignal = paused;
    clock.gameQuitSignal = quit;
    clock.Init();
    // With nothing stored, the default DateTime stands for "none".
    EXPECT_EQ(clock.GetPersistedServerTime(), DateTime());

    clock.Set("2015-01-01T12:00:00Z");
    Advance(90.6);
    paused->Dispatch();
    // The fallback of -1 tells a missing count from a stored zero.
    EXPECT_EQ(ZRPreferences::GetValue(ServerTime::TimeDiff, -1), 90);
    // The stored server time, not the counted local time, and it survives a restart.
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(clock.GetPersistedServerTime(), DateTime(2015, 1, 1, 14, 0, 0));

    // Set restarts the count, so the quit below stores 0 in place of the earlier 90.
    clock.Set("2016-06-01T00:00:00Z");
    quit->Dispatch();
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(clock.GetPersistedServerTime(), DateTime(2016, 6, 1, 2, 0, 0));
    EXPECT_EQ(ZRPreferences::GetValue(ServerTime::TimeDiff, -1), 0);
}

TEST_F(ServerTimeTest, AStoredTextThatCannotBeReadCountsAsNone) {
    ZRPreferences::SetValue(ServerTime::Tag, "garbage");
    engine::LogCapture log;
    EXPECT_EQ(clock.GetPersistedServerTime(), DateTime());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "garbage"));
}

TEST_F(ServerTimeTest, RefreshAsksTheModelSync) {
    engine::LogCapture log;
    // Without a sync service Refresh only logs a warning; once one is assigned, the call is passed
    // on to it.
    clock.Refresh();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Refresh"));
    auto sync = std::make_shared<RecordingSync>();
    clock.syncService = sync;
    clock.Refresh();
    EXPECT_EQ(sync->serverTimeRequests, 1);
}

TEST(ServerTimeSystemSource, TheDefaultClockStandsStillWhileTheTimeScaleIsZero) {
    engine::Time::SetUtcNow(engine::Time::WallClock::time_point(std::chrono::seconds(1705311000)));
    ServerTime clock;
    engine::Time::AdvanceFrame(3.0);
    engine::Time::SetTimeScale(0);
    engine::Time::AdvanceFrame(60.0);
    engine::Time::SetTimeScale(1);
    engine::Time::AdvanceFrame(2.0);
    // Only the 3 and 2 second frames count; the 60 second frame passes at time scale zero.
    EXPECT_EQ(clock.CountedTimeDiff(), TimeSpan::FromSeconds(5));
}

TEST(ServerTimeSystemSource, TheDefaultClockStartsAtTheEnginesUtcWallClockAndCountsItsGameTime) {
    // 2024-01-15 09:30:00 UTC, pinned.
    engine::Time::SetUtcNow(engine::Time::WallClock::time_point(std::chrono::seconds(1705311000)));
    ServerTime clock;
    EXPECT_EQ(clock.ToServerString(clock.GetLocalTime()), "2024-01-15T09:30:00Z");
    // The wall clock moved without time passing counts nothing.
    engine::Time::SetUtcNow(engine::Time::WallClock::time_point(std::chrono::seconds(1705311000 - 3600)));
    EXPECT_EQ(clock.CountedTimeDiff(), TimeSpan());
    engine::Time::SetUtcNow(engine::Time::WallClock::time_point(std::chrono::seconds(1705311000 + 75)));
    engine::Time::AdvanceFrame(75.0);
    EXPECT_EQ(clock.CountedTimeDiff(), TimeSpan::FromSeconds(75));
    // Both sides go through the same conversion to local time, so the result doesn't depend on the
    // zone of the machine running the test.
    EXPECT_EQ(clock.GetLocalTime() - clock.ToLocal(std::string_view("2024-01-15T09:30:00Z")), TimeSpan::FromSeconds(75));
}

}  // namespace
