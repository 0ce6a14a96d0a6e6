/*
 * Checks where AnalyticsService sends its calls, and that NullAnalyticsProvider only logs them.
 * Events and purchases go to an SDK service obtained from a source function, which the fixture
 * replaces with one handing out a recorder. Report calls go to a separate provider that has to be
 * set on the service. When the receiver is absent, the call is dropped with a log line. The source
 * is static and outlives any one service, so the fixture resets it around each test.
 */
#include "analytics/service/AnalyticsService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/analytics/NullAnalyticsProvider.h"
#include "platform/engine/Debug.h"

namespace {

using namespace Zintar;

// The SDK's analytics service: records what reaches it.
class RecordingVexaAnalytics final : public IVexaAnalytics {
public:
    // One shape for all three methods, so that their order can be checked in a single list. What a
    // method does not receive is filled in: targets 0 and timed false for EndLogEvent and
    // ReportPurchase.
    struct Call {
        std::string what;
        std::int64_t targets;
        std::string name;
        AnalyticsParameters parameters;
        bool timed;
    };
    void LogEvent(std::int64_t targets, const std::string& name, const AnalyticsParameters& parameters,
                  bool timed) override {
        calls.push_back({"LogEvent", targets, name, parameters, timed});
    }
    void EndLogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        calls.push_back({"EndLogEvent", 0, name, parameters, false});
    }
    void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) override {
        // The product id is recorded as the name, and price and currency as parameters.
        calls.push_back({"ReportPurchase", 0, productId, {{"price", price}, {"currency", currency}}, false});
    }
    std::vector<Call> calls;
};

class AnalyticsServiceTest : public ::testing::Test {
protected:
    // The source captures this fixture, so it must not stay installed after the test; TearDown
    // resets it before the fixture is destroyed.
    void SetUp() override {
        AnalyticsService::ResetForTests();
        AnalyticsService::SetVexaAnalyticsSource([this] {
            // Counts every request, including those answered with null, which lets a test tell
            // asking again from using a kept service.
            ++asked;
            return available ? std::static_pointer_cast<IVexaAnalytics>(vexa) : nullptr;
        });
    }
    void TearDown() override { AnalyticsService::ResetForTests(); }

    std::shared_ptr<RecordingVexaAnalytics> vexa = std::make_shared<RecordingVexaAnalytics>();
    bool available = true;
    int asked = 0;
};

TEST_F(AnalyticsServiceTest, EventsGoToTheStoredTargetsOrToTheCallsOwn) {
    AnalyticsService service;
    const AnalyticsParameters parameters{{"a", std::int64_t{1}}, {"b", std::string("x")}};
    // Names no targets, so it goes out with the stored ones, which start as
    // ANALYTICS_TARGET_FLURRY, recorded below as 1.
    service.LogEvent("first", parameters);
    // Targets given with a call hold for that call alone: 4 is recorded for this event, while
    // Targets() still returns the stored value afterwards.
    service.LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "loadingTime", parameters, true);
    EXPECT_EQ(service.Targets(), AnalyticsTargets::ANALYTICS_TARGET_FLURRY);
    // Replaces the stored targets, so the next event without targets of its own is recorded with
    // 3.
    service.Targets(AnalyticsTargets::ANALYTICS_VEXA_INTERNAL_TARGETS);
    service.LogEvent("third", {}, true);
    service.EndLogEvent("third", parameters);
    service.ReportPurchase("0.99", "EUR", "com.zintar.coins");

    ASSERT_EQ(vexa->calls.size(), 5u);
    EXPECT_EQ(vexa->calls[0].targets, 1);
    EXPECT_EQ(vexa->calls[0].parameters, parameters);
    EXPECT_FALSE(vexa->calls[0].timed);
    EXPECT_EQ(vexa->calls[1].targets, 4);
    EXPECT_TRUE(vexa->calls[1].timed);
    EXPECT_EQ(vexa->calls[2].targets, 3);
    EXPECT_EQ(vexa->calls[3].what, "EndLogEvent");
    EXPECT_EQ(vexa->calls[3].name, "third");
    EXPECT_EQ(vexa->calls[4].what, "ReportPurchase");
    EXPECT_EQ(vexa->calls[4].name, "com.zintar.coins");
    EXPECT_EQ(vexa->calls[4].parameters, (AnalyticsParameters{{"price", "0.99"}, {"currency", "EUR"}}));
}

// Asked again while the SDK has none to give; once one is given it is kept.
TEST_F(AnalyticsServiceTest, TheSdkServiceIsAskedForUntilItAnswersAndThenKept) {
    AnalyticsService service;
    available = false;
    engine::LogCapture log;
    // Both calls find no SDK service and each asks the source once, hence asked is 2. They are
    // dropped, not queued: the first call recorded later is "later".
    service.LogEvent("early", {});
    service.ReportPurchase("1", "USD", "p");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(log.Contains("AnalyticsService - no SDK analytics service, dropped : early"));
    available = true;
    // The third request gets the recorder. EndLogEvent then uses the kept one, so asked stays at
    // 3.
    service.LogEvent("later", {});
    service.EndLogEvent("later", {});
    EXPECT_EQ(asked, 3);
    ASSERT_EQ(vexa->calls.size(), 2u);
    EXPECT_EQ(vexa->calls[0].name, "later");
    // The source would now answer null, yet the event still arrives because the service no longer
    // asks.
    available = false;
    service.LogEvent("kept", {});
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(vexa->calls.size(), 3u);
}

TEST_F(AnalyticsServiceTest, ReportsWithoutAProviderAreDroppedWithAWarning) {
    AnalyticsService service;
    engine::LogCapture log;
    // No provider was set on this service. The call must return normally, and the warning names
    // the method, not the level.
    service.LevelReport("1", true, true, true, 1);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "AnalyticsService - no report provider, dropped : LevelReport"));
}

// Every call of the null form is one line naming it, and its targets are only kept.
TEST(NullAnalyticsProvider, EachCallWritesItsOneLineAndTargetsAreKept) {
    NullAnalyticsProvider null;
    EXPECT_EQ(null.Targets(), 0);
    null.Targets(4);
    EXPECT_EQ(null.Targets(), 4);
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    // The calls are wrapped in lambdas so that each runs inside its own log capture in the loop
    // below. Both LogEvent overloads must write the same wording, and CinemaReport joins its
    // series and episode with a comma.
    const Case cases[] = {
        {[&] { null.LogEvent("e1", {}); }, "NullAnalyticsProvider - LogEvent : e1"},
        {[&] { null.LogEvent(2, "e2", {}, false); }, "NullAnalyticsProvider - LogEvent : e2"},
        {[&] { null.EndLogEvent("e3", {}); }, "NullAnalyticsProvider - EndLogEvent : e3"},
        {[&] { null.ReportPurchase("1", "EUR", "prod"); }, "NullAnalyticsProvider - ReportPurchase : prod"},
        {[&] { null.ReviveReport("9", true, true, true, true, true, 1, 1); },
         "NullAnalyticsProvider - ReviveReport : 9"},
        {[&] { null.LevelReport("12", true, true, true, 1); }, "NullAnalyticsProvider - LevelReport : 12"},
        {[&] { null.CinemaReport("s", "e", "a", 1, "c"); }, "NullAnalyticsProvider - CinemaReport : s,e"},
        {[&] { null.CustomReport("end", "data"); }, "NullAnalyticsProvider - CustomReport : end,data"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case makes the count cover that call alone. Exactly one line also
        // rules out one overload logging and then passing the call to another that logs again.
        engine::LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains(engine::LogChannel::Message, c.line)) << c.line;
        EXPECT_EQ(log.Count("NullAnalyticsProvider"), 1u) << c.line;
    }
}

}  // namespace
