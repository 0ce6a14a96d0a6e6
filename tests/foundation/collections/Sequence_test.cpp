/*
 * Runs the collection helpers on small literal inputs and pins their results at the edges: empty
 * sources, wrap-around, NaN, repeated keys and throwing callbacks. Deferred sequences do their
 * work only when walked, so tests build one, change the source, and then call ToVector to see
 * which state was read. Random operations are checked with a fixed seed, by replaying a reset
 * shared generator, or by comparing contents without regard to order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/ActionExtensions.h"
#include "foundation/collections/EnumerableExtensions.h"
#include "foundation/collections/IEnumerableExtensions.h"
#include "foundation/collections/IListExtensions.h"
#include "foundation/collections/ListUtils.h"
#include "foundation/collections/ValueTraits.h"
#include "platform/engine/Random.h"

using namespace Zintar;

namespace {
// Walks the sequence once from start to end and copies each element. For a deferred sequence this
// loop is where the source is read and keys are computed, so an exception from a key selector
// surfaces here.
template <class Seq>
auto ToVector(const Seq& seq) {
    std::vector<typename Seq::value_type> out;
    for (const auto& v : seq) out.push_back(v);
    return out;
}
using P = std::pair<int, int>;
}  // namespace

TEST(EnumerableExtensionsTest, FirstIndexFindsTheFirstMatchOnly) {
    const std::vector<int> values{5, 7, 7};
    struct Case {
        std::vector<int> source;
        int wanted;
        int expected;
    };
    // The row for 5 shows that 0 is a valid hit, so a caller must compare the result with -1 and
    // not test it for truth. An empty source gives -1 as well.
    for (const auto& c : std::vector<Case>{{values, 7, 1}, {values, 5, 0}, {values, 9, -1}, {{}, 7, -1}}) {
        EXPECT_EQ(EnumerableExtensions::FirstIndex(c.source, [&](int v) { return v == c.wanted; }),
                  c.expected)
            << c.wanted;
    }
    int tested = 0;
    EnumerableExtensions::FirstIndex(values, [&](int v) {
        ++tested;
        return v == 7;
    });
    // The test fails on 5, succeeds on the first 7 and stops there, so the third element is never
    // passed to the callback.
    EXPECT_EQ(tested, 2);
}

TEST(EnumerableExtensionsTest, SumAndMaxEdgeValues) {
    EXPECT_EQ(EnumerableExtensions::Sum(std::vector<int>{}), 0);
    // The sum wraps in 32 bits: 2147483647 + 1 becomes INT_MIN instead of throwing.
    EXPECT_EQ(EnumerableExtensions::Sum(std::vector<int>{2147483647, 1}), INT_MIN);
    EXPECT_EQ(EnumerableExtensions::Sum(std::list<int>{1, 2, 3}), 6);
    EXPECT_EQ(EnumerableExtensions::Sum(std::vector<std::string>{"ab", "cde"},
                                        [](const std::string& s) { return static_cast<int>(s.size()); }),
              5);
    // The form with a selector wraps in the other direction too: INT_MIN - 1 becomes INT_MAX.
    EXPECT_EQ(EnumerableExtensions::Sum(std::vector<int>{INT_MIN, -1}, [](int v) { return v; }), INT_MAX);

    // An empty source yields the lowest int, so the result alone cannot be told from a list that
    // really holds INT_MIN.
    EXPECT_EQ(EnumerableExtensions::Max(std::vector<int>{}), INT_MIN);
    EXPECT_EQ(EnumerableExtensions::Max(std::vector<int>{-5, 3, -1}), 3);
    // For doubles the empty result is the lowest finite value, not minus infinity.
    EXPECT_EQ(EnumerableExtensions::Max(std::vector<double>{}), -1.7976931348623157e308);
    // NaN must not become the running maximum. If it did, the later test of -1.5 against it would
    // be false and the result would stay NaN.
    EXPECT_EQ(EnumerableExtensions::Max(std::vector<double>{-2.5, std::nan(""), -1.5}), -1.5);
    // With a selector the empty result follows the selector's type, int here, and not the element
    // type.
    EXPECT_EQ(EnumerableExtensions::Max(std::vector<std::string>{}, [](const std::string&) { return 1; }),
              INT_MIN);
    EXPECT_EQ(EnumerableExtensions::Max(std::vector<P>{{1, 4}, {2, 9}}, [](const P& p) { return p.second; }),
              9);
}

TEST(EnumerableExtensionsTest, AggregateAndForEachWalkInOrder) {
    const std::vector<std::string> words{"a", "b", "c"};
    // The seed is the left operand of the first step: ">" + "a", then + "b", then + "c".
    EXPECT_EQ(EnumerableExtensions::Aggregate(words, std::string(">"),
                                              [](std::string acc, const std::string& w) { return acc + w; }),
              ">abc");
    EXPECT_EQ(EnumerableExtensions::Aggregate(std::vector<int>{}, 42, [](int a, int b) { return a + b; }),
              42);

    std::string seen;
    EnumerableExtensions::ForEach(words, [&](const std::string& w) { seen += w; });
    EXPECT_EQ(seen, "abc");

    // std::map iterates in key order, so "level" comes before "mode" in the expected text however
    // the entries are inserted.
    std::map<std::string, int> params{{"level", 3}, {"mode", 1}};
    std::string pairs;
    EnumerableExtensions::ForEach(
        params, [&](const std::string& k, int v) { pairs += k + "=" + std::to_string(v) + ";"; });
    EXPECT_EQ(pairs, "level=3;mode=1;");
    int total = 0;
    // A one-parameter callback gets the whole map entry. The key in the pair type is const because
    // that is the map's own element type; without the const, each call would bind to a converted
    // copy.
    EnumerableExtensions::ForEach(params,
                                  [&](const std::pair<const std::string, int>& kv) { total += kv.second; });
    EXPECT_EQ(total, 4);

    EXPECT_THROW(
        EnumerableExtensions::ForEach(words, [](const std::string&) { throw std::runtime_error("x"); }),
        std::runtime_error);
}

// The hash starts at 0 and takes hash * 31 + element hash at each step. {1, 2} gives 1 * 31 + 2 =
// 33, while {2, 1} gives 2 * 31 + 1 = 63, so order matters. A single element keeps its own hash.
TEST(EnumerableExtensionsTest, CalculateHashIsOrderSensitive) {
    EXPECT_EQ(EnumerableExtensions::CalculateHash(std::vector<int>{}), 0);
    EXPECT_EQ(EnumerableExtensions::CalculateHash(std::vector<int>{17}), 17);
    EXPECT_EQ(EnumerableExtensions::CalculateHash(std::vector<std::string>{"x"}), HashCode(std::string("x")));
    EXPECT_EQ(EnumerableExtensions::CalculateHash(std::vector<int>{1, 2}), 33);
    EXPECT_NE(EnumerableExtensions::CalculateHash(std::vector<int>{1, 2}),
              EnumerableExtensions::CalculateHash(std::vector<int>{2, 1}));
    // Absent elements count as 0; the arithmetic wraps.
    EXPECT_EQ(EnumerableExtensions::CalculateHash(
                  std::vector<std::shared_ptr<int>>{nullptr, std::make_shared<int>(4)}),
              4);
    // The expected value is computed unsigned because signed overflow is undefined. 0x7FFFFFFF *
    // 31 leaves 2147483617 in the low 32 bits.
    EXPECT_EQ(EnumerableExtensions::CalculateHash(std::vector<int>{INT_MAX, 0}),
              static_cast<int>(0x7FFFFFFFu * 31u));
}

TEST(EnumerableExtensionsTest, SelectDistinctIsDeferredAndKeepsFirstOfEachGroup) {
    std::vector<P> source{{1, 10}, {2, 20}, {1, 11}, {3, 30}, {2, 21}};
    // The sequence refers to the named vector and holds no copy of its elements. Both changes
    // below may move the vector's storage, so iterators taken at this point would not survive
    // them.
    auto distinct = EnumerableExtensions::SelectDistinct(source, [](const P& p) { return p.first; });
    source.push_back({4, 40});
    source.insert(source.begin(), {3, 0});
    // The source now starts with {3, 0}, so that pair represents key 3 and the later {3, 30} is
    // skipped. {1, 11} and {2, 21} are skipped in the same way, and {4, 40} is new.
    EXPECT_EQ(ToVector(distinct), (std::vector<P>{{3, 0}, {1, 10}, {2, 20}, {4, 40}}));
    source.clear();
    // The second walk reads the emptied vector, which shows that the first walk left no stored
    // result or set of seen keys behind.
    EXPECT_TRUE(ToVector(distinct).empty());

    // An rvalue source is owned by the sequence.
    auto owned = EnumerableExtensions::SelectDistinct(std::vector<std::string>{"ab", "ac", "b"},
                                                      [](const std::string& s) { return s[0]; });
    // The keys are the first letters a, a, b, so "ac" is dropped as a repeat. The temporary vector
    // is gone by now, and a mere reference to it would dangle.
    EXPECT_EQ(ToVector(owned), (std::vector<std::string>{"ab", "b"}));
}

TEST(EnumerableExtensionsTest, ToDefaultingDictionaryLetsTheLastRepeatWin) {
    const std::vector<P> source{{1, 10}, {2, 20}, {1, 11}};
    auto byKey = EnumerableExtensions::ToDefaultingDictionary(source, [](const P& p) { return p.first; });
    EXPECT_EQ(byKey.size(), 2u);
    // Key 1 occurs twice, and the later {1, 11} replaces {1, 10} instead of failing on the
    // duplicate.
    EXPECT_EQ(byKey.Get(1), (P{1, 11}));
    // A key that was never stored reads as a zeroed pair instead of throwing.
    EXPECT_EQ(byKey.Get(9), (P{0, 0}));

    auto values = EnumerableExtensions::ToDefaultingDictionary(
        source, [](const P& p) { return p.first; }, [](const P& p) { return p.second; });
    EXPECT_EQ(values[1], 11);
    EXPECT_EQ(values[5], 0);

    // The fourth argument is what absent keys return. With -1 a missing key can be told from a
    // stored 0.
    auto withDefault = EnumerableExtensions::ToDefaultingDictionary(
        source, [](const P& p) { return std::to_string(p.first); }, [](const P& p) { return p.second; }, -1);
    EXPECT_EQ(withDefault["2"], 20);
    EXPECT_EQ(withDefault["7"], -1);
}

TEST(OrderedEnumerableTest, ThenByDescendingBreaksTiesOfTheFirstKey) {
    const std::vector<P> source{{1, 1}, {0, 5}, {1, 3}};
    // The second key counts only among equal first keys. {0, 5} leads because 0 < 1; {1, 1} and
    // {1, 3} tie on 1, and descending order puts 3 first.
    auto ordered =
        ThenByDescending(IEnumerableExtensions::OrderBy(source, [](const P& p) { return p.first; }),
                         [](const P& p) { return p.second; });
    EXPECT_EQ(ToVector(ordered), (std::vector<P>{{0, 5}, {1, 3}, {1, 1}}));

    auto ascending = ThenBy(IEnumerableExtensions::OrderBy(source, [](const P& p) { return p.first; }),
                            [](const P& p) { return p.second; });
    EXPECT_EQ(ToVector(ascending), (std::vector<P>{{0, 5}, {1, 1}, {1, 3}}));

    // The refined sequence is new; the receiver keeps its own order.
    auto byFirst = IEnumerableExtensions::OrderBy(source, [](const P& p) { return p.first; });
    // The comparer reports order by sign: negative, zero or positive. The final true asks for
    // descending order, so this matches ThenByDescending.
    auto refined = byFirst.CreateOrderedEnumerable([](const P& p) { return p.second; },
                                                   [](int a, int b) { return a - b; }, true);
    EXPECT_EQ(ToVector(refined), (std::vector<P>{{0, 5}, {1, 3}, {1, 1}}));
    EXPECT_EQ(ToVector(byFirst).front(), (P{0, 5}));
}

TEST(OrderedEnumerableTest, ReadsTheSourceAnewAtEveryEnumeration) {
    std::vector<std::string> names{"pear", "fig"};
    int keyCalls = 0;
    // The counter shows when keys are computed: not while the sequence is built, only while it is
    // walked.
    auto ordered = IEnumerableExtensions::OrderBy(names, [&](const std::string& s) {
        ++keyCalls;
        return s;
    });
    EXPECT_EQ(keyCalls, 0);  // nothing is read before enumeration
    names.push_back("apple");
    EXPECT_EQ(ToVector(ordered), (std::vector<std::string>{"apple", "fig", "pear"}));
    // Just a lower bound is checked, because how often a key is computed per element is not part
    // of the contract.
    EXPECT_GT(keyCalls, 0);
    names.push_back("banana");
    // The second walk sorts the source afresh, so "banana" takes its place. A cached order would
    // still have three names.
    EXPECT_EQ(ToVector(ordered), (std::vector<std::string>{"apple", "banana", "fig", "pear"}));

    // Negated keys reverse the order: -3, -2, -1 ascending stands for 3, 2, 1.
    auto owned = IEnumerableExtensions::OrderBy(std::vector<int>{3, 1, 2}, [](int v) { return -v; });
    EXPECT_EQ(ToVector(owned), (std::vector<int>{3, 2, 1}));
}

TEST(OrderedEnumerableTest, EnumeratorWalksOnceAndCannotReset) {
    std::vector<int> source{2, 3, 1};
    auto ordered = IEnumerableExtensions::OrderBy(source, [](int v) { return v; });
    auto e = ordered.GetEnumerator();
    // Before the first MoveNext there is no current element, and reading one throws instead of
    // returning a default.
    EXPECT_THROW((void)e.Current(), std::logic_error);
    source.push_back(0);  // still before the first step
    std::vector<int> walked;
    while (e.MoveNext()) walked.push_back(e.Current());
    // The 0 appended after GetEnumerator is included, so the source is read at the first MoveNext
    // and not when the enumerator is created.
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(e.MoveNext());
    // An enumerator cannot be rewound. A second walk needs a new one from GetEnumerator.
    EXPECT_THROW(e.Reset(), std::logic_error);

    auto disposed = ordered.GetEnumerator();
    ASSERT_TRUE(disposed.MoveNext());
    disposed.Dispose();
    // Three of the four elements were still ahead, yet disposing ends the walk at once.
    EXPECT_FALSE(disposed.MoveNext());
}

TEST(OrderedEnumerableTest, ToleratesInconsistentKeysAndPropagatesSelectorFailures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> source;
    // Every third value is NaN: i = 0, 3, ..., 48, which makes 17. The other 33 run down from 49
    // to 1, so the sort has real work to do.
    for (int i = 0; i < 50; ++i) source.push_back(i % 3 == 0 ? nan : static_cast<double>(50 - i));
    auto ordered = ToVector(IEnumerableExtensions::OrderBy(source, [](double v) { return v; }));
    ASSERT_EQ(ordered.size(), source.size());
    // NaN sorts first, like the platform's default ordering of numbers.
    for (int i = 0; i < 17; ++i) EXPECT_TRUE(std::isnan(ordered[i])) << i;
    // Only the part after the 17 NaNs is tested for order, because comparisons with NaN are false
    // and would say nothing.
    EXPECT_TRUE(std::is_sorted(ordered.begin() + 17, ordered.end()));

    // A key that changes at every call gives some order, never a crash.
    int flip = 0;
    auto chaotic = IEnumerableExtensions::OrderBy(std::vector<int>(40, 1), [&](int) { return ++flip % 7; });
    // No order can be expected from such keys, so only the element count is checked.
    EXPECT_EQ(ToVector(chaotic).size(), 40u);

    auto failing = IEnumerableExtensions::OrderBy(std::vector<int>{1, 2},
                                                  [](int) -> int { throw std::runtime_error("key"); });
    // The sequence is built outside the expectation. If keys were computed at that point, the
    // exception would escape and end the test.
    EXPECT_THROW(ToVector(failing), std::runtime_error);
}

TEST(IListExtensionsTest, RemoveAllTestsFromLastToFirstInPlace) {
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    std::vector<int> seen;
    // Going from the last index down means an erase shifts only elements already tested, so none
    // is skipped and each is seen once: 6, 5, 4, 3, 2, 1.
    IListExtensions::RemoveAll(list, [&](int v) {
        seen.push_back(v);
        return v % 2 == 0;
    });
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1}));

    std::vector<std::string> all{"a", "b"};
    IListExtensions::RemoveAll(all, [](const std::string&) { return true; });
    EXPECT_TRUE(all.empty());
}

TEST(IListExtensionsTest, GetRandomItemUsesTheSharedGenerator) {
    // A reset puts the shared generator at a known start, which lets the second loop replay the
    // first.
    engine::Random::ResetForTests();
    const std::vector<std::string> list{"a", "b", "c"};
    std::vector<std::string> first;
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        first.push_back(IListExtensions::GetRandomItem(list));
        seen.insert(first.back());
    }
    // With even odds, missing one of three items in 60 draws has a chance of about 3 * (2/3)^60,
    // far below one in a billion.
    EXPECT_EQ(seen.size(), 3u);
    engine::Random::ResetForTests();
    for (int i = 0; i < 60; ++i) EXPECT_EQ(IListExtensions::GetRandomItem(list), first[i]);

    std::vector<int> empty;
    // An empty list has no item to return and is refused with an exception.
    EXPECT_THROW(IListExtensions::GetRandomItem(empty), std::invalid_argument);
    // Puts the generator back so that the draws made here do not shift the numbers later tests
    // get.
    engine::Random::ResetForTests();
}

TEST(ListUtilsTest, ShuffleIsAUniformPermutation) {
    // The fixed seed gives the same counts at every run, so the bounds below cannot fail by
    // chance.
    engine::SystemRandom random(11);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        // A fresh list each round makes every count describe one shuffle of 1, 2, 3 and not a
        // shuffle of the previous result.
        std::vector<int> list{1, 2, 3};
        ListUtils::Shuffle(list, random);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);  // every order of three appears
    // 6000 shuffles over 6 orders give 1000 each on average. The standard deviation is about 29,
    // so the bounds lie roughly five deviations away.
    for (const auto& [order, count] : counts) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }

    std::vector<int> clockSeeded{1, 2, 3, 4, 5, 6, 7, 8};
    ListUtils::Shuffle(clockSeeded);
    // Without a given generator the order is unpredictable. Comparing multisets checks only that
    // no value was lost or repeated.
    std::multiset<int> same(clockSeeded.begin(), clockSeeded.end());
    EXPECT_EQ(same, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ListUtilsTest, ShortListsStayAndDrawNothing) {
    // Both generators start from seed 3. If shuffling an empty or one-item list drew a number,
    // used would be a step ahead and the final comparison would fail.
    engine::SystemRandom used(3), fresh(3);
    std::vector<int> none;
    std::vector<int> one{9};
    ListUtils::Shuffle(none, used);
    ListUtils::Shuffle(one, used);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(used.Next(), fresh.Next());
}

TEST(IListExtensionsTest, ShuffleReturnsANewListAndLeavesTheArgument) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto shuffled = IListExtensions::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Sorting undoes the unknown order. The test does not require the order to have changed, since
    // a shuffle may return the original one.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
}

TEST(ActionExtensionsTest, SafeFireCallsOnlyPresentActions) {
    // A default-constructed std::function is empty, and calling it throws std::bad_function_call.
    // SafeFire has to test for that before the call, for each number of arguments.
    std::function<void()> none0;
    std::function<void(int)> none1;
    std::function<void(int, const std::string&)> none2;
    std::function<void(int, int, int)> none3;
    EXPECT_NO_THROW(ActionExtensions::SafeFire(none0));
    EXPECT_NO_THROW(ActionExtensions::SafeFire(none1, 1));
    EXPECT_NO_THROW(ActionExtensions::SafeFire(none2, 1, "x"));
    EXPECT_NO_THROW(ActionExtensions::SafeFire(none3, 1, 2, 3));

    std::string log;
    ActionExtensions::SafeFire(std::function<void()>([&] { log += "0;"; }));
    ActionExtensions::SafeFire(std::function<void(int)>([&](int a) { log += std::to_string(a) + ";"; }), 1);
    ActionExtensions::SafeFire(std::function<void(int, const std::string&)>(
                                   [&](int a, const std::string& b) { log += std::to_string(a) + b + ";"; }),
                               2, "b");
    ActionExtensions::SafeFire(std::function<void(int, int, int)>(
                                   [&](int a, int b, int c) { log += std::to_string(a + b + c) + ";"; }),
                               1, 2, 3);
    // Each action adds one entry, so the text proves that each ran exactly once. "2b" shows the
    // arguments in order, and 6 is 1 + 2 + 3.
    EXPECT_EQ(log, "0;1;2b;6;");
}
