#pragma once
// Calendar and duration values a data-tree primitive can hold. Ticks are
// 100-nanosecond units; a date-time counts them from 0001-01-01 00:00:00.
#include <compare>
#include <cstdint>
#include <string>

namespace Zintar::Data {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return TimeSpan(seconds * TicksPerSecond); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;

private:
    std::int64_t _ticks = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0..MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    // Invariant default text: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

// A clock reading with its offset from UTC (in minutes, -840..840).
class DateTimeOffset {
public:
    constexpr DateTimeOffset() = default;
    // Throws std::out_of_range for an offset beyond 14 hours.
    DateTimeOffset(DateTime clock, int offsetMinutes);
    static constexpr DateTimeOffset MinValue() { return DateTimeOffset(); }

    constexpr const DateTime& Clock() const { return _clock; }
    constexpr int OffsetMinutes() const { return _offsetMinutes; }
    // "MM/dd/yyyy HH:mm:ss +hh:mm"
    std::string ToString() const;

    friend constexpr bool operator==(const DateTimeOffset& a, const DateTimeOffset& b) {
        return a._clock == b._clock && a._offsetMinutes == b._offsetMinutes;
    }

private:
    DateTime _clock;
    int _offsetMinutes = 0;
};

}  // namespace Zintar::Data
