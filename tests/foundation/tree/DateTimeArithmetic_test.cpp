/*
 * Checks date parts, shifting a date by a span, and the span between two dates. Dates compare by
 * their clock value, without regard to kind, so kind is checked separately.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/tree/DateTime.h"

namespace {

using Zintar::Data::DateTime;
using Zintar::Data::DateTimeKind;
using Zintar::Data::TimeSpan;

TEST(DateTimeArithmetic, CalendarPartsAndDayOfYear) {
    const DateTime t(2024, 12, 31, 23, 59, 58, DateTimeKind::Local);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 31);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 58);
    EXPECT_EQ(t.DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
    // 2023 is no leap year: 31 + 28 + 1 = 60.
    EXPECT_EQ(DateTime(2023, 3, 1).DayOfYear(), 60);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfYear(), 1);
    EXPECT_EQ(t.Date(), DateTime(2024, 12, 31));
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
    // 23 × 3600 + 59 × 60 + 58 = 86398.
    EXPECT_EQ(t.TimeOfDay(), TimeSpan::FromSeconds(86398));
}

TEST(DateTimeArithmetic, SpansAddAndDifferencesTruncateTowardZero) {
    const DateTime t(2026, 2, 28, 22, 0, 0, DateTimeKind::Utc);
    const DateTime later = t + TimeSpan::FromHours(3);
    EXPECT_EQ(later, DateTime(2026, 3, 1, 1, 0, 0));
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(later - TimeSpan::FromDays(1), DateTime(2026, 2, 28, 1, 0, 0));
    // This is 45 hours, or 1 day and 21 hours. Truncation gives 1 whole day, and -1 when negated;
    // rounding down would give -2.
    const TimeSpan passed = DateTime(2026, 3, 3, 7, 0, 0) - DateTime(2026, 3, 1, 10, 0, 0);
    EXPECT_EQ(passed.TotalWholeHours(), 45);
    EXPECT_EQ(passed.TotalWholeDays(), 1);
    EXPECT_EQ((-passed).TotalWholeDays(), -1);
    EXPECT_EQ((TimeSpan::FromMinutes(90) - TimeSpan::FromSeconds(1)).TotalWholeHours(), 1);
    EXPECT_DOUBLE_EQ(TimeSpan(15'000'000).TotalSeconds(), 1.5);
    // A default date is already the earliest one.
    EXPECT_THROW(DateTime() - TimeSpan::FromSeconds(1), std::out_of_range);
}

}  // namespace
