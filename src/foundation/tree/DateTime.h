/*
 * Three small value types that store time as a signed 64-bit tick count. TimeSpan is a bare
 * difference without range checks. DateTime adds a kind and stays inside the calendar because its
 * arithmetic goes through the checking constructor, and DateTimeOffset puts an offset in minutes
 * beside such a clock. Subtracting two date-times gives a span, which can be added back to a
 * date-time.
 */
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
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // The most negative span has no positive counterpart, so unary minus must not be applied to
    // it.
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    // The factories multiply without a check, so the product has to fit 64 bits: about 922 billion
    // seconds or 10.6 million days either way.
    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return TimeSpan(seconds * TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(std::int64_t minutes) { return TimeSpan(minutes * TicksPerMinute); }
    static constexpr TimeSpan FromHours(std::int64_t hours) { return TimeSpan(hours * TicksPerHour); }
    static constexpr TimeSpan FromDays(std::int64_t days) { return TimeSpan(days * TicksPerDay); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Whole units of the span, truncated toward zero.
    constexpr std::int64_t TotalWholeSeconds() const { return ticks_ / TicksPerSecond; }
    // Truncation shows on negative spans: -90 seconds is -1 whole minute, not -2.
    constexpr std::int64_t TotalWholeMinutes() const { return ticks_ / TicksPerMinute; }
    constexpr std::int64_t TotalWholeHours() const { return ticks_ / TicksPerHour; }
    constexpr std::int64_t TotalWholeDays() const { return ticks_ / TicksPerDay; }
    // Keeps the fraction, but tick counts above 2^53, roughly 28 years, are rounded to the nearest
    // double first.
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ + b.ticks_); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend constexpr TimeSpan operator-(TimeSpan a) { return TimeSpan(-a.ticks_); }
    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    // Orders by signed ticks, so negative spans come before zero.
    friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;

private:
    std::int64_t ticks_ = 0;
};

// A label carried beside the ticks; no code in this class shifts the clock because of it.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    // One tick less than 3,652,059 days of 864,000,000,000 ticks, the start of year 10000.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // Midnight of 0001-01-01 with an unspecified kind, already in range, so no check is needed and
    // it can be constexpr.
    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0..MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    // Invariant default text: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    // Calendar parts (proleptic Gregorian).
    int Year() const;
    int Month() const;
    int Day() const;
    // 1 to 366.
    int DayOfYear() const;
    // The remainder strips the larger unit and the division counts the smaller one; this works
    // without a sign case because ticks_ is never negative.
    int Hour() const { return static_cast<int>(ticks_ % TimeSpan::TicksPerDay / TimeSpan::TicksPerHour); }
    int Minute() const { return static_cast<int>(ticks_ % TimeSpan::TicksPerHour / TimeSpan::TicksPerMinute); }
    int Second() const { return static_cast<int>(ticks_ % TimeSpan::TicksPerMinute / TimeSpan::TicksPerSecond); }
    // The same day at 00:00:00, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    // Keeps the part below a second, which ToString leaves out.
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    // Changes the label only; the ticks stay as they are, with no time zone conversion.
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Arithmetic keeps the kind; a result outside the calendar throws std::out_of_range.
    friend DateTime operator+(const DateTime& a, TimeSpan b) { return DateTime(a.ticks_ + b.Ticks(), a.kind_); }
    friend DateTime operator-(const DateTime& a, TimeSpan b) { return DateTime(a.ticks_ - b.Ticks(), a.kind_); }
    // Cannot overflow, since both operands lie in 0..MaxTicks. The result is negative when a is
    // earlier, and the kinds are not compared.
    friend constexpr TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.ticks_ - b.ticks_); }

    // Equality and ordering look at ticks alone: the same reading marked Utc and Local compares
    // equal.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    // Invariant: 0..MaxTicks, set up by the constructors and not changed by any method.
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// A clock reading with its offset from UTC (in minutes, -840..840).
class DateTimeOffset {
public:
    constexpr DateTimeOffset() = default;
    // Throws std::out_of_range for an offset beyond 14 hours.
    DateTimeOffset(DateTime clock, int offsetMinutes);
    static constexpr DateTimeOffset MinValue() { return DateTimeOffset(); }

    constexpr const DateTime& Clock() const { return clock_; }
    constexpr int OffsetMinutes() const { return offsetMinutes_; }
    // "MM/dd/yyyy HH:mm:ss +hh:mm"
    std::string ToString() const;

    // Compares the clock reading and the offset, not the moment: 12:00 +00:00 and 13:00 +01:00 are
    // the same instant but unequal here.
    friend constexpr bool operator==(const DateTimeOffset& a, const DateTimeOffset& b) {
        return a.clock_ == b.clock_ && a.offsetMinutes_ == b.offsetMinutes_;
    }

private:
    // The local reading as shown on the clock; the offset is not applied to it.
    DateTime clock_;
    int offsetMinutes_ = 0;
};

}  // namespace Zintar::Data
