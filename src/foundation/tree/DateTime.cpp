/*
 * Converts between tick counts and calendar fields and produces the invariant texts. Two helpers
 * carry the calendar arithmetic, one from a date to a day number and one back; the DateTime
 * constructor uses the first, the calendar getters and the text use the second. Nothing is cached,
 * so each calendar getter repeats the division into year, month and day.
 */
#include "foundation/tree/DateTime.h"

#include <cstdio>
#include <stdexcept>

namespace Zintar::Data {

namespace {

constexpr std::int64_t TicksPerDay = 864'000'000'000;

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February are counted as the end of the previous year, so a leap day is the last
    // day of its year and needs no special case.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Whole days before the month, with March as 0: April gives (153 + 2) / 5 = 31, May (306 + 2)
    // / 5 = 61. January 1 gives 306, which the final subtraction turns into day 0 for year 1.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // the count starts at 0000-03-01; 0001-01-01 is day 306
}

// Inverse of DaysFromCivil; 146097 is the number of days in a 400-year cycle.
void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    const std::int64_t z = days + 306;  // back to the count from 0000-03-01
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. Day 1460, the leap day closing
    // the first four years, gives 1459 / 365 = 3 instead of running over into year 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

std::string TimeSpan::ToString() const {
    bool negative = ticks_ < 0;
    // Negated as unsigned, because the magnitude of INT64_MIN does not fit a signed 64-bit
    // integer.
    std::uint64_t t = negative ? ~static_cast<std::uint64_t>(ticks_) + 1 : static_cast<std::uint64_t>(ticks_);
    std::uint64_t days = t / static_cast<std::uint64_t>(TicksPerDay);
    std::uint64_t rest = t % static_cast<std::uint64_t>(TicksPerDay);
    unsigned hours = static_cast<unsigned>(rest / 36'000'000'000ULL);
    unsigned minutes = static_cast<unsigned>(rest / 600'000'000ULL % 60);
    unsigned seconds = static_cast<unsigned>(rest / 10'000'000ULL % 60);
    unsigned fraction = static_cast<unsigned>(rest % 10'000'000ULL);
    char buf[64];
    int n = 0;
    // The day part appears only when it is not zero. A span of -90000.5 seconds becomes
    // "-1.01:00:00.5000000".
    if (days != 0)
        n = std::snprintf(buf, sizeof buf, "%s%llu.%02u:%02u:%02u", negative ? "-" : "",
                          static_cast<unsigned long long>(days), hours, minutes, seconds);
    else
        n = std::snprintf(buf, sizeof buf, "%s%02u:%02u:%02u", negative ? "-" : "", hours, minutes, seconds);
    std::string s(buf, static_cast<std::size_t>(n));
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07u", fraction);
        s += buf;
    }
    return s;
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    // The getters rely on this range: with ticks never negative, plain division and remainder give
    // the day and the time of day.
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("date-time ticks out of range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
    // The month test must stay ahead of DaysInMonth, which indexes its table with month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("not a valid date and time");
    ticks_ = DaysFromCivil(year, month, day) * TicksPerDay +
             (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

std::string DateTime::ToString() const {
    int y = 0, m = 0, d = 0;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    // The fraction of a second is dropped from the text.
    std::int64_t secondsOfDay = ticks_ % TicksPerDay / TimeSpan::TicksPerSecond;
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", m, d, y,
                          static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
                          static_cast<int>(secondsOfDay % 60));
    return std::string(buf, static_cast<std::size_t>(n));
}

int DateTime::Year() const {
    int y = 0, m = 0, d = 0;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y = 0, m = 0, d = 0;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y = 0, m = 0, d = 0;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / TicksPerDay;
    // March 1 of a leap year is 60 days after January 1, so it yields 61.
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTimeOffset::DateTimeOffset(DateTime clock, int offsetMinutes) : clock_(clock), offsetMinutes_(offsetMinutes) {
    if (offsetMinutes < -840 || offsetMinutes > 840) throw std::out_of_range("offset beyond 14 hours");
}

std::string DateTimeOffset::ToString() const {
    // The sign is printed separately: -30 / 60 is 0 and would lose it, whereas this gives "
    // -00:30".
    int magnitude = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, " %c%02d:%02d", offsetMinutes_ < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return clock_.ToString() + std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace Zintar::Data
