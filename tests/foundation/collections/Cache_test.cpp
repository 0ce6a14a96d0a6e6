/*
 * Exercises a bounded cache that makes values on a miss and evicts by request frequency. The
 * fixture supplies a factory and a destroyer that log into its own vectors; a test drives Get, Add
 * and Release, moves the global game clock with Time::SetTime, then reads the logs to see which
 * value went. Order matters: an entry's frequency is its request count divided by its age, so the
 * clock must move between creating an entry and the miss that is meant to evict it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/collections/MapCache.h"
#include "foundation/collections/SortedCache.h"
#include "platform/engine/Time.h"

using namespace Zintar;
using engine::Time;

namespace {
using Value = std::shared_ptr<std::string>;

// Values named after their keys; every destroyed value is recorded.
struct CacheFixture : ::testing::Test {
    std::vector<std::string> made;
    std::vector<std::string> destroyed;

    // Logs the key on each call, so the length of made tells how many values the cache had to
    // create itself. The lambda captures this, so a cache using it must not outlive the fixture;
    // the tests keep theirs as locals.
    MapCache<std::string, Value>::Factory Factory() {
        return [this](const std::string& key) {
            made.push_back(key);
            return std::make_shared<std::string>(key + "-value");
        };
    }
    // Dereferences the value it is given, so it must not be called with a null pointer.
    MapCache<std::string, Value>::Destroyer Destroyer() {
        return [this](const Value& v) { destroyed.push_back(*v); };
    }
    // DefaultMaxSize is static, so a value set in one test would carry over to the next one in the
    // same process. TearDown also runs after a failed assertion, which makes it the right place to
    // clear shared state.
    void TearDown() override { MapCache<std::string, Value>::ResetForTests(); }
};
}  // namespace

TEST_F(CacheFixture, EvictsTheUnretainedEntryWithTheLowestRequestFrequency) {
    MapCache<std::string, Value> cache(Factory(), Destroyer(), 2);
    Time::SetTime(100);
    cache.Get("k1", false);
    cache.Get("k1", false);
    cache.Get("k1", false);  // 3 requests
    cache.Get("k2", false);  // 1 request
    // Ten seconds on, k1 scores 3/10 = 0.3 and k2 scores 1/10 = 0.1, so the miss on k3 pushes out
    // k2.
    Time::SetTime(110);
    auto k3 = cache.Get("k3", false);
    EXPECT_EQ(*k3, "k3-value");
    EXPECT_EQ(destroyed, std::vector<std::string>{"k2-value"});
    EXPECT_TRUE(cache.ContainsKey("k1"));
    EXPECT_FALSE(cache.ContainsKey("k2"));
    EXPECT_TRUE(cache.ContainsKey("k3"));
}

TEST_F(CacheFixture, RetainedEntriesAreNeverEvictedSoTheCacheGrows) {
    MapCache<std::string, Value> cache(Factory(), Destroyer(), 2);
    cache.Get("k1", true);
    cache.Get("k2", true);
    Time::SetTime(10);
    cache.Get("k3", false);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_TRUE(cache.ContainsKey("k1") && cache.ContainsKey("k2") && cache.ContainsKey("k3"));

    // Once released, k1 (frequency 0.1) goes before k3 (created now).
    cache.Release(std::string("k1"));
    cache.Get("k4", false);
    EXPECT_EQ(destroyed, std::vector<std::string>{"k1-value"});
}

TEST_F(CacheFixture, AMissRetainedOnCreationSurvivesUntilReleased) {
    MapCache<std::string, Value> cache(Factory(), Destroyer(), 1);
    auto v = cache.Get("k3", true);
    EXPECT_EQ(*v, "k3-value");
    Time::SetTime(5);
    cache.Get("k4", false);
    EXPECT_TRUE(cache.ContainsKey("k3"));
    Time::SetTime(6);
    cache.Get("k5", false);  // k4 is the only candidate
    EXPECT_EQ(destroyed, std::vector<std::string>{"k4-value"});
    cache.Release(std::string("k3"));
    Time::SetTime(7);
    cache.Get("k6", false);  // k3: 1/7 per second, k5: 1/1
    EXPECT_FALSE(cache.ContainsKey("k3"));
}

TEST_F(CacheFixture, EntriesCreatedNowAreNeverChosen) {
    MapCache<std::string, Value> cache(Factory(), Destroyer(), 1);
    cache.Get("a", false);
    cache.Get("b", false);  // same game time: a has an infinite frequency
    EXPECT_TRUE(destroyed.empty());
    EXPECT_TRUE(cache.ContainsKey("a") && cache.ContainsKey("b"));
}

TEST_F(CacheFixture, ReleaseByValueReleasesEveryEntryHoldingThatObject) {
    auto shared = std::make_shared<std::string>("shared");
    auto equalButOther = std::make_shared<std::string>("shared");
    MapCache<std::string, Value> cache(Factory(), Destroyer(), 2);
    cache.Add("a", shared);
    cache.Add("b", shared);
    // Each entry already has one request from Add; these hits retain it and bring its count to 2.
    cache.Get("a", true);
    cache.Get("b", true);
    cache.Release(equalButOther);  // equal text, different object: no effect
    Time::SetTime(1);
    // The first of these calls is a miss in a full cache. Had the release above matched by text, a
    // or b would have been free to go here.
    for (int i = 0; i < 3; ++i) cache.Get("c", false);  // c: 3 requests
    EXPECT_TRUE(destroyed.empty());

    cache.Release(shared);
    Time::SetTime(10);  // a and b: 0.2 per second, c: 0.33
    // By now three entries share a limit of 2 and none is retained, yet this one miss destroys a
    // single value. An overgrown cache is not trimmed back to its limit in one step.
    cache.Get("d", false);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0], "shared");
}

TEST_F(CacheFixture, AddNeitherRetainsNorReplacesAndLookupsAreNotRequests) {
    MapCache<std::string, Value> cache(Factory(), Destroyer(), 2);
    cache.Add("a");
    cache.Add("a");
    cache.Add("a", std::make_shared<std::string>("ignored"));
    EXPECT_EQ(made, std::vector<std::string>{"a"});
    cache.Add("b", std::make_shared<std::string>("given"));
    EXPECT_EQ(made.size(), 1u);

    Value out;
    EXPECT_TRUE(cache.TryGetValue("b", out));
    EXPECT_EQ(*out, "given");
    // A failed lookup must overwrite out: it still points to "given" from the call before.
    EXPECT_FALSE(cache.TryGetValue("zz", out));
    EXPECT_EQ(out, nullptr);

    // a: one Get more (2 requests); b: many lookups that do not count.
    cache.Get("a", false);
    for (int i = 0; i < 10; ++i) {
        cache.ContainsKey("b");
        cache.TryGetValue("b", out);
    }
    Time::SetTime(4);
    // At this point a scores 2/4 = 0.5 and b scores 1/4 = 0.25. If the ten lookups counted as
    // requests, b would score 11/4 and a would be evicted instead.
    cache.Get("c", false);
    EXPECT_EQ(destroyed, std::vector<std::string>{"given"});
}

TEST_F(CacheFixture, NullValuesAreRemovedWithoutCallingTheDestroyer) {
    MapCache<std::string, Value> cache([](const std::string&) { return Value(); }, Destroyer(), 1);
    cache.Get("a", false);
    Time::SetTime(1);
    cache.Get("b", false);
    EXPECT_FALSE(cache.ContainsKey("a"));
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(CacheFixture, SortedCacheBreaksTiesByLowestKey) {
    std::vector<int> gone;
    // The value is the key as text, so the destroyer can turn it back into the key and log that.
    // gone is declared before the cache because the destroyer refers to it.
    SortedCache<int, std::string> cache([](const int& k) { return std::to_string(k); },
                                        [&](const std::string& v) { gone.push_back(std::stoi(v)); }, 3);
    cache.Get(30, false);
    cache.Get(10, false);
    cache.Get(20, false);
    Time::SetTime(2);
    // All three entries score 1/2 here, so only the key order decides and 10 goes first, although
    // 30 was inserted before it.
    cache.Get(40, false);
    Time::SetTime(3);
    cache.Get(5, false);  // 20 and 30 still tie at 1/3; 40 is 1/1
    EXPECT_EQ(gone, (std::vector<int>{10, 20}));
}

TEST_F(CacheFixture, SizesComeFromDefaultMaxSizeAndMustNotBeNegative) {
    // The extra parentheses keep the commas of the template argument list from splitting the
    // macro's arguments.
    EXPECT_EQ((MapCache<std::string, Value>(Factory()).MaxSize()), 20);
    MapCache<std::string, Value>::DefaultMaxSize = 3;
    EXPECT_EQ((MapCache<std::string, Value>(Factory(), Destroyer()).MaxSize()), 3);
    EXPECT_EQ((SortedCache<std::string, Value>(Factory()).MaxSize()), 3);  // shared per key and value type
    EXPECT_EQ((MapCache<std::string, Value>(Factory(), Destroyer(), 7).MaxSize()), 7);

    MapCache<std::string, Value> cache(Factory(), Destroyer(), 1);
    // Zero is a valid limit; only values below it are rejected, by the setter and the constructor
    // alike.
    cache.MaxSize(0);
    EXPECT_EQ(cache.MaxSize(), 0);
    EXPECT_THROW(cache.MaxSize(-1), std::invalid_argument);
    EXPECT_THROW((MapCache<std::string, Value>(Factory(), Destroyer(), -2)), std::invalid_argument);
    EXPECT_THROW((MapCache<std::string, Value>(nullptr)), std::invalid_argument);
}

TEST_F(CacheFixture, RequestFrequencyCountsRequestsPerGameSecond) {
    Time::SetTime(10);
    // Creating the entry counts as its first request, at second 10. While its age is zero the
    // frequency is infinite; at second 14, with one more request, it is 2/4 = 0.5.
    MapCache<std::string, Value>::CacheEntry entry(std::make_shared<std::string>("x"));
    EXPECT_EQ(entry.RequestCount(), 1);
    EXPECT_TRUE(entry.ReadyForGabage());
    EXPECT_EQ(entry.RequestFrequency(), std::numeric_limits<float>::infinity());
    entry.IncRequestCount();
    Time::SetTime(14);
    EXPECT_FLOAT_EQ(entry.RequestFrequency(), 0.5f);
    entry.Retain();
    EXPECT_FALSE(entry.ReadyForGabage());
    entry.Release();
    // The retain count goes 1, 0, -1 here. An entry is ready only at exactly zero, so a surplus
    // Release blocks eviction until a Retain balances it.
    entry.Release();  // no lower bound
    EXPECT_FALSE(entry.ReadyForGabage());
    entry.Retain();
    EXPECT_TRUE(entry.ReadyForGabage());
}
