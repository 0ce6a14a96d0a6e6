/*
 * Works out the game's now from a local base time, whole seconds counted on the clock source's
 * monotonic reading, and a debug skip. Restart, Set and Restore replace base and count together,
 * while ReCalculateTimeDiffFromServer folds the running count into countedBefore_ and leaves the
 * base alone. GetLocalTime adds the count to the base, and ToServerString takes it off again.
 * Server texts enter through ToLocal and leave through ServerTimeText after conversion to UTC.
 * Inject has to come before Init, because Init subscribes only to signals that are already set.
 */
#include "server/time/ServerTime.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Debug.h"
#include "platform/engine/TextFormat.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ServerTimeText.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

// Whatever stays null here is checked where it is used: Init skips that subscription and Refresh
// logs a warning.
void ServerTime::Inject(ioc::Injector& in) {
    in.IntoOptional(syncService);
    in.IntoOptional(gamePausedSignal);
    in.IntoOptional(gameQuitSignal);
}

using Data::DateTime;
using Data::DateTimeKind;
using Data::TimeSpan;

namespace {

void Log(const std::string& message) {
    engine::Debug::Log([&] { return std::string(ServerTime::Tag) + ": " + message; });
}

// Shifts within the calendar: a result before 0001-01-01 or after 9999-12-31 stops at that end,
// so conversions near the zero date never throw.
DateTime Shift(const DateTime& time, TimeSpan span, DateTimeKind kind) {
    // Each bound is tested before adding, so an out-of-range sum is never formed. Taking two hours
    // off 0001-01-01 00:00 gives tick 0, not a negative count.
    const std::int64_t ticks = time.Ticks();
    std::int64_t shifted = 0;
    if (span.Ticks() < 0 && ticks < -span.Ticks()) shifted = 0;
    else if (span.Ticks() > 0 && ticks > DateTime::MaxTicks - span.Ticks())
        shifted = DateTime::MaxTicks;
    else
        shifted = ticks + span.Ticks();
    return DateTime(shifted, kind);
}

}  // namespace

// From here on source_ is never null, since SetClockSource refuses an empty pointer; the other
// methods use it unchecked.
ServerTime::ServerTime() : source_(std::make_shared<SystemClockSource>()) { Restart(); }

// The listeners capture a bare this, so they must be gone from the signals before the object is.
ServerTime::~ServerTime() {
    if (gamePausedSignal && pausedListener_) gamePausedSignal->RemoveListener(pausedListener_);
    if (gameQuitSignal && quitListener_) gameQuitSignal->RemoveListener(quitListener_);
}

void ServerTime::Init() {
    // A second run would add another pair of listeners and put the stored clock back over the
    // running one.
    if (initialised_) {
        engine::Debug::LogError(std::string(Tag) + ": Init - already initialised");
        return;
    }
    initialised_ = true;
    // When Restore finds nothing usable it changes nothing, and the clock keeps the base the
    // constructor's Restart took.
    Restore();
    Log("Init - Set server time to: " + serverTime_.ToString() +
        " Set time diff to: " + std::to_string(CountedTimeDiff().TotalWholeSeconds()));
    if (gamePausedSignal) pausedListener_ = gamePausedSignal->AddListener([this] { OnGamePausedOrQuit(); });
    if (gameQuitSignal) quitListener_ = gameQuitSignal->AddListener([this] { OnGamePausedOrQuit(); });
}

void ServerTime::SetClockSource(std::shared_ptr<IClockSource> source) {
    if (!source) {
        engine::Debug::LogError(std::string(Tag) + ": SetClockSource - no source given; the clock keeps its source");
        return;
    }
    source_ = std::move(source);
    // countStart_ is a reading of the old source and cannot be compared with readings of the new
    // one, so the count has to begin afresh.
    Restart();
}

void ServerTime::Restart() {
    countStart_ = source_->Monotonic();
    countedBefore_ = TimeSpan();
    serverTime_ = TruncateMillisecs(UtcToLocal(source_->UtcNow()));
}

bool ServerTime::Set(std::string_view serverTimeStr) {
    DateTime serverTime;
    try {
        // Parsed into a local variable first, so a throw leaves the base and the count as they
        // were.
        serverTime = ToLocal(serverTimeStr);
    } catch (const engine::FormatException&) {
        engine::Debug::LogError(std::string(Tag) + ": Set - the server time \"" + std::string(serverTimeStr) +
                                "\" cannot be read; the clock keeps " + GetLocalTime().ToString());
        return false;
    }
    serverTime_ = serverTime;
    // The new base already holds the time up to now. With 300 seconds still counted, a server time
    // of 12:00:00 would read as 12:05:00.
    countStart_ = source_->Monotonic();
    countedBefore_ = TimeSpan();
    Log("ServerTime.Set: serverTime=" + serverTime_.ToString() +
        " timeDiff=" + CountedTimeDiff().ToString());
    return true;
}

void ServerTime::ReCalculateTimeDiffFromServer() {
    // Must come before countStart_ moves, because CountedTimeDiff measures from it; in the other
    // order the seconds since the last start would be lost.
    countedBefore_ = CountedTimeDiff();
    countStart_ = source_->Monotonic();
}

void ServerTime::Restore() {
    if (ZRPreferences::HasKey(Tag)) {
        const std::string text = ZRPreferences::GetValue(Tag, std::string());
        const auto parsed = ServerTimeText::Parse(text);
        // Accepts only a text without a zone, the form OnGamePausedOrQuit writes; one ending in
        // "Z" goes to the warning below.
        if (parsed && !parsed->offsetMinutes) {
            serverTime_ = TruncateMillisecs(parsed->clock.WithKind(DateTimeKind::Local));
        } else {
            engine::Debug::LogWarning(std::string(Tag) + ": Init - the stored server time \"" + text +
                                      "\" cannot be read; the clock starts from the device's time");
            return;
        }
    } else {
        return;
    }
    const int seconds = ZRPreferences::GetValue(TimeDiff, 0);
    countStart_ = source_->Monotonic();
    // A base of 10:00:00 with 90 stored seconds resumes at 10:01:30. Time spent while the game was
    // closed is not added, and a negative stored count is taken as 0.
    countedBefore_ = TimeSpan::FromSeconds(seconds > 0 ? seconds : 0);
}

TimeSpan ServerTime::CountedTimeDiff() const {
    const TimeSpan passed = source_->Monotonic() - countStart_;
    // Monotonic: never negative from a source that keeps its contract.
    if (passed.Ticks() <= 0) return countedBefore_;
    // Only the running part is cut to whole seconds: 90 s counted before plus 2.9 s passed gives
    // 92 s.
    return countedBefore_ + TimeSpan::FromSeconds(passed.TotalWholeSeconds());
}

DateTime ServerTime::GetLocalTime() const {
    // The debug skip is added here and not in CountedTimeDiff, so it is neither stored on pause
    // nor taken off by ToServerString.
    return TruncateMillisecs(Shift(serverTime_, CountedTimeDiff() + skipTimeForDebug_, DateTimeKind::Local));
}

DateTime ServerTime::GetDateStart(const DateTime& date) const {
    // The calendar date is kept, so a time before newDayHour_ gets a start that still lies ahead:
    // 03:00 gives 06:00 of the same day.
    return DateTime(date.Year(), date.Month(), date.Day(), newDayHour_, 0, 0, date.Kind());
}

DateTime ServerTime::ToLocal(std::string_view serverTime) const {
    const auto parsed = ServerTimeText::Parse(serverTime);
    if (!parsed) throw engine::FormatException("String '" + std::string(serverTime) + "' was not recognized as a valid DateTime.");
    if (!parsed->offsetMinutes) return TruncateMillisecs(parsed->clock.WithKind(DateTimeKind::Local));
    // The offset says how far the text is ahead of UTC, so it is subtracted: 12:00:00+02:00 has
    // 120 minutes and becomes 10:00:00 UTC, which then takes the source's local offset.
    const DateTime utc =
        Shift(parsed->clock, -TimeSpan::FromMinutes(*parsed->offsetMinutes), DateTimeKind::Utc);
    return TruncateMillisecs(UtcToLocal(utc));
}

// Converts no zone and keeps the argument's kind; only the fraction of a second goes.
DateTime ServerTime::ToLocal(const DateTime& serverTime) const { return TruncateMillisecs(serverTime); }

std::string ServerTime::ToServerString(const DateTime& localTime) const {
    const DateTime uncounted = Shift(localTime, -CountedTimeDiff(), localTime.Kind());
    // A time already of kind Utc skips the zone conversion, which would otherwise shift it a
    // second time.
    const DateTime utc = localTime.Kind() == DateTimeKind::Utc ? uncounted : LocalToUtc(uncounted);
    return ServerTimeText::FormatUtc(utc);
}

std::string ServerTime::GetTodayStart() const {
    return ServerTimeText::FormatUtc(LocalToUtc(GetDateStart(GetLocalTime())));
}

bool ServerTime::IsNewDay(std::string_view lastStoredDay) const {
    DateTime last;
    try {
        last = ToLocal(lastStoredDay);
    } catch (const engine::FormatException&) {
        engine::Debug::LogWarning(std::string(Tag) + ": IsNewDay - the stored day \"" + std::string(lastStoredDay) +
                                  "\" cannot be read; taken as a new day");
        return true;
    }
    const DateTime now = GetLocalTime();
    const DateTime start = GetDateStart(now);
    // Measured from today's start, not from now. A day stored as 1 May 06:00 and read on 2 May at
    // 07:30 is one whole day before the start, and hour 7 is past 6, so it is new. A stored time
    // later than the start gives no positive count and is not new.
    const std::int64_t days = TimeSpan(start.Ticks() - last.Ticks()).TotalWholeDays();
    if (days > 1) return true;
    if (days == 1) return now.Hour() > newDayHour_;
    return false;
}

DateTime ServerTime::TruncateTime(const DateTime& time) {
    return DateTime(time.Year(), time.Month(), time.Day(), 12, 0, 0, time.Kind());
}

std::string ServerTime::GetAsServerString() const { return ServerTimeText::FormatUtc(LocalToUtc(GetLocalTime())); }

DateTime ServerTime::GetPersistedServerTime() const {
    if (!ZRPreferences::HasKey(Tag)) return DateTime();
    const std::string text = ZRPreferences::GetValue(Tag, std::string());
    try {
        // Gives the stored base alone, without the seconds kept under TimeDiff.
        return ToLocal(text);
    } catch (const engine::FormatException&) {
        engine::Debug::LogWarning(std::string(Tag) + ": the stored server time \"" + text +
                                  "\" cannot be read; taken as none");
        return DateTime();
    }
}

void ServerTime::Refresh() {
    if (!syncService) {
        engine::Debug::LogWarning(std::string(Tag) + ": Refresh - no model sync to ask for the server time");
        return;
    }
    // No clock field changes here; the base moves only when a time is handed to Set.
    syncService->GetServerTime();
}

void ServerTime::OnGamePausedOrQuit() {
    const auto seconds = CountedTimeDiff().TotalWholeSeconds();
    Log("OnGamePaused - Saving Server Time " + serverTime_.ToString() + " ,time difference: " + std::to_string(seconds));
    // Base and count are stored apart and Restore needs both, so they are written together. The
    // running clock is left untouched, and a pause followed by a quit just stores a later count.
    ZRPreferences::SetValue(Tag, ServerTimeText::FormatPlain(serverTime_));
    // The preference is an int, so the count stops at 2,147,483,647 seconds, about 68 years,
    // instead of wrapping.
    ZRPreferences::SetValue(TimeDiff, static_cast<int>(std::min<std::int64_t>(seconds, INT32_MAX)));
    ZRPreferences::Save();
}

DateTime ServerTime::TruncateMillisecs(const DateTime& time) {
    return DateTime(time.Ticks() - time.Ticks() % TimeSpan::TicksPerSecond, time.Kind());
}

DateTime ServerTime::UtcToLocal(const DateTime& utc) const {
    return Shift(utc, source_->LocalOffset(utc), DateTimeKind::Local);
}

DateTime ServerTime::LocalToUtc(const DateTime& local) const {
    // The offset belongs to the UTC instant; a first guess from the local reading finds it
    // (exact except inside the hour a daylight-saving change skips or repeats).
    const DateTime guess = Shift(local, -source_->LocalOffset(local), DateTimeKind::Utc);
    // The second lookup matters near a zone change. Where +1 becomes +2 at 01:00 UTC, local 01:30
    // looked up as if it were UTC finds +2 and guesses 23:30; the offset there is +1, which gives
    // the right 00:30.
    return Shift(local, -source_->LocalOffset(guess), DateTimeKind::Utc);
}

}  // namespace Zintar
