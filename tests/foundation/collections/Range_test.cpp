/*
 * Pins down the numeric behaviour of a float interval that carries a current value. Assigning
 * current limits it to the bounds, but moving the bounds leaves it alone, so it can end up outside
 * them. Bounds may also be inverted, and several tests fix what happens then. The random tests
 * depend on one generator shared by the whole program and reset it before comparing sequences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/collections/Pair.h"
#include "foundation/collections/Range.h"
#include "platform/engine/Random.h"

using Zintar::Range;

namespace {
// Range accepts this local type, so its constructor relies on the x and y members rather than on a
// particular vector class.
struct Vec2 {
    float x, y;
};
}  // namespace

TEST(RangeTest, ConstructorsAssignCurrentThroughTheRule) {
    struct Case {
        Range range;
        float min, max, current;
    };
    // Two plain bounds keep their order, while the vector form sorts them: {5, 2} becomes 2 to 5.
    // Range(5, 2) starts at 2 because 5 is not below min and so falls to max. Range(1, 10, 0)
    // keeps 0, below min, which fits a current that begins at 0 and skips limiting when the same
    // value is assigned.
    const std::vector<Case> cases{
        {Range(2, 5), 2, 5, 2},        {Range(5, 2), 5, 2, 2},         {Range(0, 5), 0, 5, 0},
        {Range(0, -3), 0, -3, 0},      {Range(Vec2{5, 2}), 2, 5, 2},   {Range(1, 10, 4), 1, 10, 4},
        {Range(1, 10, 20), 1, 10, 10}, {Range(1, 10, -7), 1, 10, 1},   {Range(1, 10, 0), 1, 10, 0},
        {Range::clamp01(), 0, 1, 0},   {Range::clamp100(), 0, 100, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(c.range.min, c.min) << i;
        EXPECT_EQ(c.range.max, c.max) << i;
        EXPECT_EQ(c.range.current(), c.current) << i;
    }
}

TEST(RangeTest, CurrentIsLimitedOnAssignmentOnly) {
    Range r(0, 10);
    r.current(15);
    EXPECT_EQ(r.current(), 10);
    r.current(-3);
    EXPECT_EQ(r.current(), 0);
    r.current(7);
    r.Offset(20);
    EXPECT_EQ(r.min, 20);
    EXPECT_EQ(r.max, 30);
    EXPECT_EQ(r.current(), 7);
    r.current(7);  // the same value: not re-limited
    EXPECT_EQ(r.current(), 7);
    // A different value does trigger the limit, now against the moved bounds: 8 is below 20, so
    // current becomes 20.
    r.current(8);
    EXPECT_EQ(r.current(), 20);

    // min above max: min for values below it, max for every other.
    Range inverted(8, 3, 1);
    EXPECT_EQ(inverted.current(), 8);
    inverted.current(9);
    EXPECT_EQ(inverted.current(), 3);
}

TEST(RangeTest, CloneResetsCurrentAsTheTwoBoundConstructorDoes) {
    Range a(3, 8, 6);
    EXPECT_EQ(a.Clone().current(), 3);
    EXPECT_EQ(a.current(), 6);
    EXPECT_EQ(Range(0, 8, 6).Clone().current(), 0);
    // Clone assigns min as the new current, and with inverted bounds that assignment yields max: 8
    // is not below 8, so the result is 3.
    EXPECT_EQ(Range(8, 3).Clone().current(), 3);
    Range b = a.Clone();
    b.min = 1;
    EXPECT_EQ(b.min, 1);
    EXPECT_EQ(a.min, 3);  // a value: copies are independent
}

TEST(RangeTest, DerivedValues) {
    Range r(2, 12, 7);
    // (7 - 2) / 10 = 0.5. Percentage clamps its result to 0 to 1, whereas MappedPoint does not
    // clamp its input: 2 + 1.5 * 10 = 17, beyond max.
    EXPECT_FLOAT_EQ(r.Percentage(7), 0.5f);
    EXPECT_FLOAT_EQ(r.Percentage(20), 1.0f);
    EXPECT_FLOAT_EQ(r.Percentage(-5), 0.0f);
    EXPECT_FLOAT_EQ(r.CurrentPercentage(), 0.5f);
    EXPECT_FLOAT_EQ(r.Avarege(), 7);
    EXPECT_FLOAT_EQ(r.length(), 10);
    EXPECT_FLOAT_EQ(r.CurrentOffset(), 5);
    EXPECT_FLOAT_EQ(r.MappedPoint(1.5f), 17);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_FALSE(r.IsZeroLength());

    Range flat(3, 3);
    // A zero length yields 0 here, where a plain division would be 0/0 and give NaN.
    EXPECT_EQ(flat.Percentage(3), 0);
    EXPECT_EQ(flat.CurrentPercentage(), 0);
    EXPECT_TRUE(flat.IsZeroLength());
    EXPECT_TRUE(Range(0, 0).IsEmpty());

    // Current outside the bounds (they moved) is not clamped by CurrentPercentage.
    Range moved(0, 10, 10);
    // Writing the bound directly leaves current at 10, so the result is 10 / 5 = 2.
    moved.max = 5;
    EXPECT_FLOAT_EQ(moved.CurrentPercentage(), 2.0f);
}

TEST(RangeTest, RatiosDivideByTheSmallestFloatInsteadOfZero) {
    EXPECT_EQ(Range(0, 0).MinToMaxRatio(), 0);
    // The divisor must be the smallest subnormal float, about 1.4e-45, for this to overflow to
    // infinity. With the smallest normal float, about 1.18e-38, the quotient would be near 1.7e38
    // and still finite. The divisor is positive, so the sign of the numerator survives.
    EXPECT_EQ(Range(2, 0).MinToMaxRatio(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Range(-2, 0).MinToMaxRatio(), -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Range(2, 8).MinToMaxRatio(), 0.25f);
    EXPECT_FLOAT_EQ(Range(2, 8).MaxToMinRatio(), 4.0f);
    EXPECT_EQ(Range(0, 3).MaxToMinRatio(), std::numeric_limits<float>::infinity());
    // 1e-40f is subnormal but not zero, so it has to serve as the divisor itself; 0 divided by it
    // is 0.
    Range tiny(0, 1e-40f);
    EXPECT_TRUE(std::isfinite(tiny.MinToMaxRatio()));
    EXPECT_FLOAT_EQ(Range(0, 8, 2).CurrentToMaxRatio(), 0.25f);
    EXPECT_EQ(Range(0, 0).CurrentToMaxRatio(), 0);
}

TEST(RangeTest, InPlaceChangesLeaveCurrentAndDoNotReorder) {
    Range r(2, 5, 3);
    // The bounds trade places as they change sign, so min stays below max: (2, 5) becomes (-5,
    // -2).
    r.Negate();
    EXPECT_EQ(r.min, -5);
    EXPECT_EQ(r.max, -2);
    EXPECT_EQ(r.current(), 3);

    Range s(2, 5);
    // The amount is the total growth, split evenly: 2 - 2 = 0 and 5 + 2 = 7.
    s.Spread(4);
    EXPECT_EQ(s.min, 0);
    EXPECT_EQ(s.max, 7);

    Range t(2, 5);
    // Unlike Negate, Scale multiplies each bound where it stands, so a negative factor leaves the
    // range inverted.
    t.Scale(-1);
    EXPECT_EQ(t.min, -2);
    EXPECT_EQ(t.max, -5);
}

TEST(RangeTest, ContainsAndClampIncludeBothEnds) {
    Range r(2, 5);
    EXPECT_TRUE(r.Contains(2));
    EXPECT_TRUE(r.Contains(5));
    EXPECT_FALSE(r.Contains(5.01f));
    EXPECT_EQ(r.Clamp(9), 5);
    EXPECT_EQ(r.Clamp(-9), 2);
    EXPECT_EQ(r.Clamp(3.5f), 3.5f);
    // No number is both at least 5 and at most 2, so an inverted range contains nothing, not even
    // its own bounds.
    Range inverted(5, 2);
    for (float p : {-1.0f, 2.0f, 3.0f, 5.0f, 6.0f}) EXPECT_FALSE(inverted.Contains(p)) << p;
}

TEST(RangeTest, IndexerReadsAndWritesBoundsAndCurrent) {
    Range r(0, 10);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 10);
    r[2] = 50;  // through the current rule
    EXPECT_EQ(r[2], 10);
    EXPECT_EQ(r.current(), 10);
    r[1] = 3;  // the bound directly; current stays
    EXPECT_EQ(r.max, 3);
    EXPECT_EQ(r.current(), 10);
    // Copies the number 3 out of the right-hand indexer; min does not stay tied to max.
    r[0] = r[1];
    EXPECT_EQ(r.min, 3);
    const Range& c = r;
    EXPECT_EQ(c[1], 3);
    for (int bad : {-1, 3}) {
        try {
            (void)c[bad];
            // Reached only if the read did not throw; FAIL leaves the test at once. The write
            // through the non-const indexer is checked separately below.
            FAIL() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("index"), std::string::npos);
        }
        EXPECT_THROW(r[bad] = 1.0f, std::out_of_range);
    }
}

TEST(RangeTest, ToStringUsesTheHashPattern) {
    struct Case {
        float min, max;
        const char* text;
    };
    // At most three decimals, rounded, without trailing zeros or a leading zero. A number that
    // rounds to zero prints as nothing, which leaves two spaces in a row: 0.0004 vanishes while
    // 0.0005 becomes .001. Large values are written out without an exponent.
    for (const auto& c : std::vector<Case>{{0, 2.5f, "[Min -  , Max - 2.5]"},
                                           {0.5f, 100, "[Min - .5 , Max - 100]"},
                                           {12.34567f, -0.25f, "[Min - 12.346 , Max - -.25]"},
                                           {0.0004f, 0.0005f, "[Min -  , Max - .001]"},
                                           {0.9996f, 1234.5f, "[Min - 1 , Max - 1234.5]"},
                                           {-3, 1e7f, "[Min - -3 , Max - 10000000]"}}) {
        EXPECT_EQ(Range(c.min, c.max).ToString(), c.text) << c.min << " " << c.max;
    }
}

TEST(RangeTest, RandomDrawsComeFromTheSharedGenerator) {
    engine::Random::ResetForTests();
    Range r(2, 5);
    std::vector<float> first;
    for (int i = 0; i < 200; ++i) {
        float v = i % 2 ? r.GetRandom() : r.Random();
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        first.push_back(v);
    }
    engine::Random::ResetForTests();
    // The first pass alternated Random and GetRandom, this one calls GetRandom alone. Equal
    // sequences show that both take the same draws from the generator.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(r.GetRandom(), first[i]);

    std::set<int> ints;
    // Bounds are cut to whole numbers first and the upper one is excluded, so 4 never appears.
    // When both cut to the same number, as 3.2 and 3.9 do, that number is returned.
    Range truncated(1.9f, 4.7f);  // [1, 4)
    for (int i = 0; i < 200; ++i) ints.insert(truncated.IntRandom());
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Range(3.2f, 3.9f).IntRandom(), 3);
    // Cutting goes toward zero, so -2.5 becomes -2; rounding down would allow -3.
    EXPECT_EQ(Range(-2.5f, 0.5f).IntRandom() >= -2, true);

    // Converting a float that does not fit in an int, or NaN, is undefined behaviour in C++, so
    // such bounds must be rejected before the conversion.
    EXPECT_THROW(Range(0, 1e20f).IntRandom(), std::out_of_range);
    EXPECT_THROW(Range(std::nanf(""), 1).IntRandom(), std::out_of_range);
    engine::Random::ResetForTests();
}

TEST(RangeTest, WorksAsAWeightedPairMember) {
    Zintar::Pair<Range, int> weighted(Range(1, 3), 5);
    // Changes the range held inside the pair, not a copy, so First.min moves from 1 to 2.
    weighted.First.Offset(1);
    EXPECT_EQ(weighted.First.min, 2);
    EXPECT_EQ(weighted.Second, 5);
}
