/*
 * Pins equality, hashing, ordering and printing of tuples, then the two-member pair types, which
 * offer no equality operator. Expected hashes are built with Comb, a local form of the combining
 * step, and Hashed lets a test choose an item's hash. Comparers passed into a tuple receive its
 * items as ItemRef and record what they were asked. An eighth item sits in a nested tuple reached
 * through Rest, which prints flat but is compared and hashed as one value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "foundation/collections/Pair.h"
#include "foundation/collections/StringPair.h"
#include "foundation/collections/Tuple.h"

using namespace Zintar;

namespace {
// An item whose hash the test chooses.
struct Hashed {
    int hash;
    // The tuple's hash picks up this value unchanged, so the expected numbers do not depend on how
    // ints or strings are hashed.
    int GetHashCode() const { return hash; }
    bool operator==(const Hashed&) const = default;
};

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Strings compared without case; counts the items it is asked about.
struct CaseInsensitive final : IEqualityComparer {
    // Mutable because Equals is const. The count shows how far a tuple got before it stopped
    // comparing.
    mutable int calls = 0;
    bool Equals(const ItemRef& x, const ItemRef& y) const override {
        ++calls;
        // Both sides must hold strings before As is used. Other items, such as the int in the
        // middle, fall back to their default equality.
        if (x.Is<std::string>() && y.Is<std::string>())
            return Lower(x.As<std::string>()) == Lower(y.As<std::string>());
        return x.DefaultEquals(y);
    }
    int GetHashCode(const ItemRef& x) const override {
        // Hashes the lowered text, since items that Equals calls equal must hash alike: "Tom" and
        // "TOM" both hash as "tom".
        if (x.Is<std::string>()) return HashCode(Lower(x.As<std::string>()));
        return x.DefaultHashCode();
    }
};

// One combining step: a * 33 xor b, done unsigned so that it wraps. Comb(1, 2) is 33 xor 2 = 35.
int Comb(int a, int b) {
    return static_cast<int>((static_cast<unsigned>(a) * 33u) ^ static_cast<unsigned>(b));
}
}  // namespace

TEST(TupleTest, EqualItemsMakeEqualTuplesWithEqualHashes) {
    auto a = Tuple<>::Create(std::string("camera"), true);
    auto b = Tuple<>::Create(std::string("camera"), true);
    auto c = Tuple<>::Create(std::string("camera"), false);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_NE(a, c);
    EXPECT_EQ(a.Item1(), "camera");
    EXPECT_TRUE(a.Item2());

    // Other arity or other item types: never equal.
    auto three = Tuple<>::Create(std::string("camera"), true, 1);
    auto otherTypes = Tuple<>::Create(std::string("camera"), 1);
    EXPECT_FALSE(a.Equals(&three));
    // true and 1 would compare equal as values, but bool and int are different item types, and
    // that alone makes the tuples unequal.
    EXPECT_FALSE(a.Equals(&otherTypes));
    EXPECT_FALSE(a.Equals(nullptr));

    std::unordered_set<Tuple<std::string, bool>> set{a, b, c};
    // b equals a and hashes alike, so the set keeps one of them beside c.
    EXPECT_EQ(set.size(), 2u);
}

TEST(TupleTest, AbsentItemsEqualOnlyAbsentItems) {
    std::shared_ptr<int> none;
    auto a = Tuple<>::Create(none, 5);
    auto b = Tuple<>::Create(std::shared_ptr<int>(), 5);
    auto c = Tuple<>::Create(std::make_shared<int>(0), 5);
    EXPECT_EQ(a, b);
    // A null pointer is not the same as a pointer to 0.
    EXPECT_NE(a, c);
    // A null item contributes 0, so the result is 0 * 33 xor 5 = 5.
    EXPECT_EQ(a.GetHashCode(), Comb(0, 5));
    // Pointers are judged by what they point at.
    EXPECT_EQ(c, Tuple<>::Create(std::make_shared<int>(0), 5));
}

TEST(TupleTest, HashesFollowTheCombinationTable) {
    // A single item is not mixed with anything.
    EXPECT_EQ(Tuple<>::Create(Hashed{7}).GetHashCode(), 7);
    EXPECT_EQ(Tuple<>::Create(Hashed{1}, Hashed{2}).GetHashCode(), 35);
    EXPECT_EQ(Tuple<>::Create(1, 2, 3).GetHashCode(), Comb(Comb(1, 2), 3));
    // Four items are combined as two halves: Comb(1, 2) = 35, Comb(3, 4) = 103, and Comb(35, 103)
    // = 1252. Three items fold from the left instead.
    const int h4 = Comb(Comb(1, 2), Comb(3, 4));
    EXPECT_EQ(Tuple<>::Create(1, 2, 3, 4).GetHashCode(), h4);
    EXPECT_EQ(Tuple<>::Create(1, 2, 3, 4, 5).GetHashCode(), Comb(h4, 5));
    // From six items on, the items after the fourth are combined among themselves first and then
    // joined to h4. A fifth item alone is joined directly.
    EXPECT_EQ(Tuple<>::Create(1, 2, 3, 4, 5, 6).GetHashCode(), Comb(h4, Comb(5, 6)));
    EXPECT_EQ(Tuple<>::Create(1, 2, 3, 4, 5, 6, 7).GetHashCode(), Comb(h4, Comb(Comb(5, 6), 7)));
    // Rest is hashed as one value: the one-item tuple (8) hashes as 8.
    EXPECT_EQ(Tuple<>::Create(1, 2, 3, 4, 5, 6, 7, 8).GetHashCode(), Comb(h4, Comb(Comb(5, 6), Comb(7, 8))));
    // Wrap-around instead of overflow.
    EXPECT_EQ(Tuple<>::Create(Hashed{0x7FFFFFFF}, Hashed{0}).GetHashCode(),
              static_cast<int>(0x7FFFFFFFu * 33u));
}

TEST(TupleTest, OrdersLexicographicallyAndAfterAbsent) {
    auto t = Tuple<>::Create(1, 2);
    auto later = Tuple<>::Create(1, 3);
    auto earlier = Tuple<>::Create(0, 9);
    // The first items tie at 1, so 2 < 3 decides. Against {0, 9} the first item decides and the 9
    // is never relevant.
    EXPECT_LT(t.CompareTo(&later), 0);
    EXPECT_GT(t.CompareTo(&earlier), 0);
    EXPECT_EQ(t.CompareTo(&t), 0);
    // A null argument sorts before every tuple, so the result is positive.
    EXPECT_EQ(t.CompareTo(nullptr), 1);
    EXPECT_TRUE(t < later);
    EXPECT_TRUE(earlier < t);

    auto other = Tuple<>::Create(1, 2, 3);
    try {
        (void)t.CompareTo(&other);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "other");
    }
    // An item type without an ordering fails loudly, not silently.
    struct Plain {};
    // A tuple of items without an ordering can be created and held; only comparing two of them
    // throws.
    auto p = Tuple<>::Create(Plain{});
    auto q = Tuple<>::Create(Plain{});
    EXPECT_THROW((void)p.CompareTo(&q), std::invalid_argument);
}

TEST(TupleTest, PrintsItemsWithAbsentOnesEmptyAndNestedRestFlat) {
    // The null item prints as nothing but keeps its separator.
    EXPECT_EQ(Tuple<>::Create(std::shared_ptr<std::string>(), 5).ToString(), "(, 5)");
    EXPECT_EQ(Tuple<>::Create(std::string("a"), 2.5, true).ToString(), "(a, 2.5, True)");

    auto eight = Tuple<>::Create(1, 2, 3, 4, 5, 6, 7, 8);
    // Create wraps the eighth argument in a one-item tuple by itself. For nine items the nested
    // tuple is spelled out below.
    static_assert(std::same_as<std::decay_t<decltype(eight.Rest())>, Tuple<int>>);
    EXPECT_EQ(eight.Rest().Item1(), 8);
    EXPECT_EQ(eight.ToString(), "(1, 2, 3, 4, 5, 6, 7, 8)");

    Tuple<int, int, int, int, int, int, int, Tuple<int, int>> nine(1, 2, 3, 4, 5, 6, 7,
                                                                   Tuple<int, int>(8, 9));
    EXPECT_EQ(nine.ToString(), "(1, 2, 3, 4, 5, 6, 7, 8, 9)");
    std::string flat;
    // This form writes the items without parentheses, which is what lets a nested tuple appear
    // inside the outer pair.
    nine.ToString(flat);
    EXPECT_EQ(flat, "1, 2, 3, 4, 5, 6, 7, 8, 9");
    EXPECT_EQ(nine, (Tuple<int, int, int, int, int, int, int, Tuple<int, int>>(1, 2, 3, 4, 5, 6, 7,
                                                                               Tuple<int, int>(8, 9))));
    Tuple<int, int, int, int, int, int, int, Tuple<int, int>> nineLater(1, 2, 3, 4, 5, 6, 7,
                                                                        Tuple<int, int>(8, 10));
    // The first seven items tie, so the nested tuples decide: (8, 9) comes before (8, 10).
    EXPECT_LT(nine.CompareTo(&nineLater), 0);
}

TEST(TupleTest, CustomComparerDecidesEqualityAndHashAndStopsAtTheFirstDifference) {
    auto a = Tuple<>::Create(std::string("Tom"), 1, std::string("X"));
    auto b = Tuple<>::Create(std::string("tom"), 2, std::string("x"));
    auto c = Tuple<>::Create(std::string("TOM"), 1, std::string("x"));
    CaseInsensitive comparer;
    // "Tom" equals "tom" without case, then 1 differs from 2 and the comparison ends. The count
    // must be read before the next Equals adds to it.
    EXPECT_FALSE(a.Equals(&b, comparer));
    EXPECT_EQ(comparer.calls, 2);  // the third item is never compared
    EXPECT_TRUE(a.Equals(&c, comparer));
    EXPECT_EQ(a.GetHashCode(comparer), c.GetHashCode(comparer));
    EXPECT_FALSE(a.Equals(&c));  // the default comparer keeps case
}

TEST(TupleTest, ComparerSeesRestAsOneValue) {
    struct Recorder final : IComparer {
        mutable bool sawRest = false;
        int Compare(const ItemRef& x, const ItemRef& y) const override {
            // This matches only if the tuple hands over its whole Rest as a single item. Unpacked,
            // the comparer would see a plain int.
            if (x.Is<Tuple<int>>()) sawRest = true;
            return x.DefaultCompare(y);
        }
    } recorder;
    auto a = Tuple<>::Create(1, 2, 3, 4, 5, 6, 7, 8);
    auto b = Tuple<>::Create(1, 2, 3, 4, 5, 6, 7, 9);
    EXPECT_LT(a.CompareTo(&b, recorder), 0);
    EXPECT_TRUE(recorder.sawRest);
}

TEST(StringPairTest, HashIsStructuralButEqualityIsIdentity) {
    StringPair a("scene", "Map");
    StringPair b("scene", "Map");
    StringPair swapped("Map", "scene");
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Swapping the two strings leaves the hash unchanged, so the combination is symmetric.
    EXPECT_EQ(a.GetHashCode(), swapped.GetHashCode());
    EXPECT_NE(a.GetHashCode(), StringPair("scene", "Corridor").GetHashCode());
    static_assert(!std::equality_comparable<StringPair>);
    b.First = "other";
    // The hash is computed from the current strings, so changing a member changes it. A pair must
    // not be modified while a container relies on its hash.
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
}

TEST(PairTest, DefaultsAndChangesInPlace) {
    Pair<int, std::string> p;
    // The default constructor zeroes the int; it is not left uninitialised.
    EXPECT_EQ(p.First, 0);
    EXPECT_EQ(p.Second, "");
    p.First = 3;
    p.Second = "x";
    EXPECT_EQ(p.First, 3);
    EXPECT_EQ(p.Second, "x");
    Pair<float, float> q(1.5f, 2.5f);
    EXPECT_EQ(q.Second, 2.5f);
    static_assert(!std::equality_comparable<Pair<int, int>>);
}
