#pragma once
// The game clock: the last server time plus the time counted locally since it
// arrived, plus the debug skip. Timed features read "now" here, never from the
// device clock, and convert the server's time texts with it. One instance is
// shared by both contexts.
//
// Counting: whole seconds passed on the source's monotonic clock since the
// server time was set, which for the system source is the engine's game time:
// the same count a loop adding one second per second of game time makes (it
// stands still at time scale 0), without falling behind by a frame each
// second. Moving the device clock back and forth moves the game clock not at
// all. Until a server time arrives (and with nothing stored) the clock starts
// from the source's wall clock, so a fresh game runs on the device's time as
// it read then.
//
// Storing: pause and quit store the base as "ServerTime" (invariant ISO 8601
// local date-time, "yyyy-MM-ddTHH:mm:ss") and the counted whole seconds as
// "ServerTime_TimeDiff"; Init restores both, so a restarted game continues
// from where it stopped until the server sets it again. A stored text that
// cannot be read is logged and ignored.
//
// A server time text that cannot be read is logged and the clock kept.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/tree/DateTime.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "contracts/server/ISyncService.h"
#include "server/time/ClockSource.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class ServerTime {
public:
    static constexpr const char* Tag = "ServerTime";
    static constexpr const char* TimeDiff = "ServerTime_TimeDiff";

    // Optional: missing ones are logged where they are needed.
    std::shared_ptr<ISyncService> syncService;
    std::shared_ptr<GamePausedSignal> gamePausedSignal;
    std::shared_ptr<GameQuitSignal> gameQuitSignal;

    // Reads the system clock; SetClockSource replaces it.
    ServerTime();
    ~ServerTime();
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Once: restores the stored clock and stores it whenever the game pauses or quits.
    void Init();

    // A new source (or the same one again) restarts the clock at the source's
    // wall-clock now, with nothing counted.
    void SetClockSource(std::shared_ptr<IClockSource> source);
    const std::shared_ptr<IClockSource>& ClockSource() const { return source_; }

    // The server's time text becomes the clock's base and the count starts again.
    // An unreadable text is logged as an error and changes nothing (false).
    bool Set(std::string_view serverTimeStr);
    // Starts the count again from now, keeping the base and what was counted so far.
    void ReCalculateTimeDiffFromServer();

    // Now on the clock, in local time, to the whole second.
    Data::DateTime GetLocalTime() const;
    // The date of the argument at newDayHour:00:00.
    Data::DateTime GetDateStart(const Data::DateTime& date) const;
    // The text read as local time, to the whole second; throws engine::FormatException
    // when it is not a date-time. A text without a zone is taken as local time.
    Data::DateTime ToLocal(std::string_view serverTime) const;
    Data::DateTime ToLocal(const Data::DateTime& serverTime) const;
    // (localTime - the locally counted time) in UTC, as "yyyy-MM-ddTHH:mm:ssZ".
    std::string ToServerString(const Data::DateTime& localTime) const;
    // GetLocalTime() in UTC, as "yyyy-MM-ddTHH:mm:ssZ": now on the clock, for the server.
    std::string GetAsServerString() const;
    // The server time stored when the game last paused or quit; 0001-01-01 00:00:00 when none
    // (or when the stored text cannot be read, which is logged).
    Data::DateTime GetPersistedServerTime() const;
    // GetDateStart(GetLocalTime()) in UTC, in the server form.
    std::string GetTodayStart() const;
    // Whether a game day (starting at newDayHour) began since the stored day: more than one
    // whole day between today's start and it, or exactly one and the hour now past
    // newDayHour. A text that cannot be read is logged and counts as a new day.
    bool IsNewDay(std::string_view lastStoredDay) const;
    // The same date at 12:00:00.
    static Data::DateTime TruncateTime(const Data::DateTime& time);
    // Asks the model sync for a fresh server time.
    void Refresh();
    // Stores the clock's base and count in the preferences and saves them.
    void OnGamePausedOrQuit();

    // Extra time the debug tools add to the clock.
    Data::TimeSpan SkipTimeForDebug() const { return skipTimeForDebug_; }
    void SetSkipTimeForDebug(Data::TimeSpan skip) { skipTimeForDebug_ = skip; }

    // The whole seconds counted since the base was set (never negative).
    Data::TimeSpan CountedTimeDiff() const;
    int NewDayHour() const { return newDayHour_; }

    static Data::DateTime TruncateMillisecs(const Data::DateTime& time);

private:
    Data::DateTime UtcToLocal(const Data::DateTime& utc) const;
    Data::DateTime LocalToUtc(const Data::DateTime& local) const;
    void Restart();
    void Restore();

    std::shared_ptr<IClockSource> source_;
    // The last server time, in local time.
    Data::DateTime serverTime_;
    // The source's monotonic reading when the count (re)started.
    Data::TimeSpan countStart_;
    // Seconds counted before the count restarted (restored at Init, or kept by ReCalculate...).
    Data::TimeSpan countedBefore_;
    int newDayHour_ = 6;
    Data::TimeSpan skipTimeForDebug_;
    ioc::ListenerId pausedListener_{};
    ioc::ListenerId quitListener_{};
    bool initialised_ = false;
};

}  // namespace Zintar
