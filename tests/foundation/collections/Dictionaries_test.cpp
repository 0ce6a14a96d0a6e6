/*
 * Checks a family of dictionaries that differ in what reading a missing key does, plus a key-based
 * difference and a weak pointer wrapper. DefaultingDictionary and DictionaryMapper answer such a
 * read without storing anything, while CachedMapper and AutoDictionary store the answer, so later
 * reads return it without a second call. The tests tell the two kinds apart by size() and by
 * counting calls to the supplied function.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/collections/AutoDictionary.h"
#include "foundation/collections/CachedMapper.h"
#include "foundation/collections/DefaultingDictionary.h"
#include "foundation/collections/DictionaryExtensions.h"
#include "foundation/collections/DictionaryMapper.h"
#include "foundation/collections/Index.h"
#include "foundation/collections/WeakReference.h"

using namespace Zintar;

TEST(DefaultingDictionaryTest, MissingKeyReadsDefaultWithoutStoring) {
    DefaultingDictionary<std::string, int> d(-1);
    // Reading and assigning through the same brackets must be told apart: this assignment stores
    // an entry, while the reads of absent keys below leave size at 1.
    d["a"] = 4;
    EXPECT_EQ(d["a"], 4);
    EXPECT_EQ(d["missing"], -1);
    EXPECT_EQ(d.Get("other"), -1);
    const auto& constView = d;
    EXPECT_EQ(constView["missing"], -1);
    EXPECT_EQ(d.size(), 1u);
    EXPECT_FALSE(d.contains("missing"));

    // The default is looked up at read time, so changing it alters what absent keys yield but not
    // stored entries.
    d.Default(7);
    EXPECT_EQ(d["missing"], 7);
    EXPECT_EQ(d["a"], 4);
    EXPECT_EQ(d.size(), 1u);

    // Through the base dictionary the ordinary rules hold.
    const std::unordered_map<std::string, int>& base = d;
    EXPECT_THROW((void)base.at("missing"), std::out_of_range);
}

TEST(DefaultingDictionaryTest, IndexerAssignmentCopiesValuesNotIndexers) {
    DefaultingDictionary<std::string, std::string> d("none");
    d["a"] = "x";
    // Both sides are indexer results. The assignment has to read the value "x" out of the right
    // side and store it under b; a link back to a would make b follow the later change to "y".
    d["b"] = d["a"];
    d["a"] = "y";
    EXPECT_EQ(d.Get("b"), "x");
    EXPECT_EQ(d.Get("a"), "y");
    // Only c is stored; the read of "never" adds no entry, hence the size of 3.
    d["c"] = d["never"];  // the default is copied in
    EXPECT_EQ(d.Get("c"), "none");
    EXPECT_EQ(d.size(), 3u);
}

TEST(DefaultingDictionaryTest, AddIfMissingKeepsThePresentValue) {
    DefaultingDictionary<std::string, int> d(0);
    EXPECT_TRUE(d.AddIfMissing("k", 1));
    EXPECT_FALSE(d.AddIfMissing("k", 2));
    EXPECT_EQ(d["k"], 1);
    EXPECT_TRUE(d.AddIfMissing(std::pair<const std::string, int>("p", 5)));
    EXPECT_FALSE(d.AddIfMissing(std::pair<const std::string, int>("p", 6)));
    EXPECT_EQ(d["p"], 5);
}

TEST(DictionaryMapperTest, MapsMissingKeysWithoutStoring) {
    // The scene-name table: an unlisted name maps to itself.
    DictionaryMapper<std::string, std::string> names([](const std::string& key) { return key; });
    names["Menu"] = "MainMenu";
    EXPECT_EQ(names.Get("Menu"), "MainMenu");
    EXPECT_EQ(names.Get("Corridor"), "Corridor");
    EXPECT_EQ(names["Corridor"], std::string("Corridor"));
    EXPECT_EQ(names.size(), 1u);

    // With no mapper given, a missing key yields a default-constructed value, here a null pointer,
    // and still nothing is stored.
    DictionaryMapper<int, std::shared_ptr<int>> nulls;
    EXPECT_EQ(nulls.Get(3), nullptr);
    EXPECT_TRUE(nulls.empty());
}

TEST(CachedMapperTest, StoresTheMappedValue) {
    int calls = 0;
    CachedMapper<int, int> squares([&](const int& k) {
        ++calls;
        return k * k;
    });
    EXPECT_EQ(squares[4], 16);
    EXPECT_EQ(squares[4], 16);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(squares.size(), 1u);
    // A value put in by Set counts as already mapped, so the read returns 0 instead of 5 * 5 = 25
    // and the mapper is not run.
    squares.Set(5, 0);
    EXPECT_EQ(squares[5], 0);
    EXPECT_EQ(calls, 1);
}

TEST(CachedMapperTest, WithoutMapperStoresNullForEveryReadKey) {
    // Null is stored like other results: presence of the key, not the value, marks a key as
    // already read.
    CachedMapper<std::string, std::shared_ptr<int>> d;
    EXPECT_EQ(d["a"], nullptr);
    EXPECT_EQ(d["b"], nullptr);
    EXPECT_EQ(d.size(), 2u);
    EXPECT_TRUE(d.contains("a"));
}

TEST(CachedMapperTest, MapperMayReadTheSameDictionary) {
    // Memoised recursion inserts while an outer read is in progress.
    CachedMapper<int, long long> fib;
    fib = CachedMapper<int, long long>(
        [&fib](const int& n) -> long long { return n < 2 ? n : fib[n - 1] + fib[n - 2]; });
    EXPECT_EQ(fib[60], 1548008755920LL);
    // One entry for each n from 0 to 60: the base cases 0 and 1 are stored too.
    EXPECT_EQ(fib.size(), 61u);
}

TEST(AutoDictionaryTest, CreatesOnceAndReturnsTheStoredValue) {
    int made = 0;
    // The counter becomes part of the value, so a second creation would show up as "x2".
    AutoDictionary<std::string, std::shared_ptr<std::string>> d(
        [&](const std::string& key) { return std::make_shared<std::string>(key + std::to_string(++made)); });
    auto first = d["x"];
    EXPECT_EQ(*first, "x1");
    EXPECT_EQ(d["x"], first);
    EXPECT_EQ(made, 1);

    // Leaving the factory out gives value-initialised entries, but passing a null one explicitly
    // is rejected at construction.
    AutoDictionary<int, int> zeros;
    EXPECT_EQ(zeros[9], 0);
    EXPECT_EQ(zeros.size(), 1u);

    EXPECT_THROW((AutoDictionary<int, int>(nullptr)), std::invalid_argument);
}

TEST(IndexTest, EveryReadOfAKeyIsTheSameList) {
    Index<std::string, int> index;
    EXPECT_TRUE(index["a"].empty());
    // This works only because the indexer returns a reference to the stored list; on a copy, the
    // added element would be lost.
    index["a"].push_back(1);
    index["a"].push_back(2);
    index["b"].push_back(3);
    EXPECT_EQ(index["a"], (std::vector<int>{1, 2}));
    EXPECT_EQ(&index["a"], &index["a"]);
    EXPECT_EQ(index.size(), 2u);
}

TEST(DictionaryExtensionsTest, MinusKeepsEntriesWhoseKeysTheSubtrahendLacks) {
    std::map<std::string, int> a{{"a", 1}, {"b", 2}};
    // The value for "b" differs from the one in a on purpose: entries are matched by key alone, so
    // b is dropped even though 2 is not 9.
    std::unordered_map<std::string, int> b{{"b", 9}};
    auto diff = DictionaryExtensions::Minus(a, b);
    EXPECT_EQ(diff, (std::unordered_map<std::string, int>{{"a", 1}}));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);

    DefaultingDictionary<std::string, int> withDefault(0);
    withDefault["x"] = 1;
    EXPECT_TRUE(DictionaryExtensions::Minus(withDefault, withDefault).empty());
    EXPECT_EQ(DictionaryExtensions::Minus(withDefault, std::map<std::string, int>{}).size(), 1u);
}

TEST(WeakReferenceTest, DoesNotKeepItsTargetAlive) {
    auto owner = std::make_shared<int>(5);
    WeakReference<int> ref(owner);
    ASSERT_EQ(ref.Target(), owner);
    // Target() hands out a temporary shared_ptr, which is gone by the end of its statement, so the
    // owner is again the only holder.
    EXPECT_EQ(owner.use_count(), 1);

    auto other = std::make_shared<int>(6);
    ref.Target(other);
    EXPECT_EQ(*ref.Target(), 6);
    other.reset();
    EXPECT_EQ(ref.Target(), nullptr);
    EXPECT_TRUE(ref.expired());

    // The flag is merely reported back. It does not prolong the target's life, as the null result
    // after owner.reset() shows.
    WeakReference<int> tracked(owner, true);
    EXPECT_TRUE(tracked.TrackResurrection());
    EXPECT_FALSE(ref.TrackResurrection());
    owner.reset();
    EXPECT_EQ(tracked.Target(), nullptr);
}
