/*
 * Pins down the ranges and the repeatability of two generators. Random keeps one state behind
 * static functions, so each draw anywhere moves the sequence for all callers and its tests use a
 * fixture that resets it. SystemRandom keeps its state in the object, so two objects with the same
 * seed can be compared side by side.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/engine/Random.h"

using namespace engine;

namespace {
class SharedRandom : public ::testing::Test {
protected:
    void SetUp() override { Random::ResetForTests(); }
    // Resetting afterwards too keeps a seed set here from reaching later tests in the same
    // program.
    void TearDown() override { Random::ResetForTests(); }
};

std::vector<int> Draw(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 1000));
    return out;
}
}  // namespace

TEST_F(SharedRandom, SameSeedReplaysTheSameSequence) {
    Random::InitState(42);
    auto first = Draw(20);
    Random::InitState(42);
    EXPECT_EQ(Draw(20), first);
    Random::InitState(43);
    EXPECT_NE(Draw(20), first);
}

TEST_F(SharedRandom, ResetReturnsToTheFixedDefaultSeed) {
    // The default seed's first raw output is 3499211612, so [0, 10) starts at 2:
    // results depend on the seed and our arithmetic only.
    EXPECT_EQ(Random::Range(0, 10), 2);
    // One value has already been drawn, so the replay below must also draw one before it compares
    // these five.
    auto afterFirst = Draw(5);
    Random::ResetForTests();
    EXPECT_EQ(Random::Range(0, 10), 2);
    EXPECT_EQ(Draw(5), afterFirst);
}

TEST_F(SharedRandom, IntRangeExcludesUpperBoundAndCoversEveryValue) {
    std::set<int> seen;
    // With four equally likely values, 400 draws leave practically no chance of missing one, and
    // the fixed seed makes each run the same.
    for (int i = 0; i < 400; ++i) {
        int v = Random::Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
}

TEST_F(SharedRandom, IntRangeWithUpperNotAboveLowerReturnsLower) {
    // The last pair matters for overflow: INT_MIN - INT_MAX does not fit an int, so the bounds
    // must be compared before any subtraction in int.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{5, 5}, {5, 3}, {0, -10}, {INT_MAX, INT_MIN}}) {
        EXPECT_EQ(Random::Range(a, b), a) << a << "," << b;
    }
}

TEST_F(SharedRandom, IntRangeOverTheWholeIntSpanStaysInBounds) {
    for (int i = 0; i < 200; ++i) {
        // The span is 4294967295, more than an int can hold. Only the upper bound is checked, as
        // no int lies below INT_MIN.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST_F(SharedRandom, FloatRangeStaysWithinBothBoundsInEitherOrder) {
    for (int i = 0; i < 500; ++i) {
        float v = Random::Range(1.5f, 2.5f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 2.5f);
        // Reversed float bounds still give a value between them, unlike int bounds, where Range(5,
        // 3) gives 5.
        float w = Random::Range(3.0f, -3.0f);
        ASSERT_GE(w, -3.0f);
        ASSERT_LE(w, 3.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(SystemRandomTest, SeededGeneratorsAgreeAndStayInRange) {
    SystemRandom a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        // Each call advances the state, so both objects must make the same calls in the same order
        // to stay in step.
        int n = a.Next(3, 9);
        ASSERT_EQ(n, b.Next(3, 9));
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 9);
        int m = a.Next(5);
        ASSERT_EQ(m, b.Next(5));
        ASSERT_GE(m, 0);
        ASSERT_LT(m, 5);
        double d = a.NextDouble();
        ASSERT_EQ(d, b.NextDouble());
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        int big = a.Next();
        ASSERT_EQ(big, b.Next());
        ASSERT_GE(big, 0);
        ASSERT_LT(big, INT_MAX);
    }
}

TEST(SystemRandomTest, EmptyRangesAndBadBounds) {
    SystemRandom r(1);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(4, 4), 4);
    EXPECT_THROW(r.Next(-1), std::out_of_range);
    // Reversed bounds throw here, whereas Random::Range returns its first argument; equal bounds
    // give the lower one in both.
    EXPECT_THROW(r.Next(5, 4), std::out_of_range);
}

TEST(SystemRandomTest, ClockSeededGeneratorsDiffer) {
    SystemRandom a;
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.Next());
    // Construction reads a high-resolution clock; retry a few times to be safe.
    bool differs = false;
    for (int attempt = 0; attempt < 5 && !differs; ++attempt) {
        SystemRandom b;
        std::vector<int> second;
        for (int i = 0; i < 8; ++i) second.push_back(b.Next());
        differs = second != first;
    }
    EXPECT_TRUE(differs);
}
