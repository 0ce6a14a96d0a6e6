/*
 * Checks the play time in minutes and the reports that carry it. A recording provider takes the
 * place of the analytics service, and the fixture hands it to AnalyticsEvents before each test.
 * The tests set the engine clock first, because game_time is worked out from it, then send reports
 * and read the recorded events back in order.
 */
#include "analytics/purchase/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contracts/analytics/NullAnalyticsProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace {

using namespace Zintar;

class SentEvents final : public NullAnalyticsProvider {
public:
    struct Event {
        std::int64_t targets;
        std::string name;
        AnalyticsParameters parameters;
        bool timed;
    };
    using NullAnalyticsProvider::LogEvent;
    // Stores a copy of the parameters, so each recorded report stays as it was sent even though
    // the sender reuses its dictionary. The using line above keeps the base's other LogEvent
    // overloads visible, which this override would otherwise hide.
    void LogEvent(std::int64_t targets, const std::string& name, const AnalyticsParameters& parameters,
                  bool timed) override {
        events.push_back({targets, name, parameters, timed});
    }
    std::vector<Event> events;
};

class AnalyticsEventsTest : public ::testing::Test {
protected:
    void SetUp() override { events.analyticsService = sent; }
    std::shared_ptr<SentEvents> sent = std::make_shared<SentEvents>();
    AnalyticsEvents events;
};

TEST(AnalyticsEventsMinutes, PlayTimeIsWholeRealMinutesCappedAtTheReportMaximum) {
    struct Case {
        double seconds;
        int minutes;
    };
    // Part minutes are dropped, not rounded: 179.5 seconds give 2. The cap is tried from both
    // sides: 17999 seconds give 299, 18000 give 300, and 900 minutes still give 300.
    const Case cases[] = {{0, 0}, {59.9, 0}, {60, 1}, {179.5, 2}, {300 * 60 - 1, 299}, {300 * 60, 300}, {900 * 60, 300}};
    for (const auto& c : cases) {
        engine::Time::SetRealtime(c.seconds);
        EXPECT_EQ(AnalyticsEvents::GamePlayMinutes(), c.minutes) << c.seconds;
    }
}

TEST_F(AnalyticsEventsTest, EveryReportGoesToFlurryUntimedWithThePlayTime) {
    // 125 seconds are two whole minutes, the game_time expected in all four reports.
    engine::Time::SetRealtime(125);
    events.ReportGenericEvent(GeneralAnalyticsEvents::IapShop);
    events.ReportGenericEvent(static_cast<GeneralAnalyticsEvents>(3));
    events.ReportIAPPurchase("Coins500");
    events.ReportIAPPurchaseCompleted("Coins500");
    ASSERT_EQ(sent->events.size(), 4u);
    const std::vector<std::string> names{"iap_shop", "", "iap_purchase", "iap_purchase_completed"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(sent->events[i].name, names[i]);
        EXPECT_EQ(sent->events[i].targets, AnalyticsTargets::ANALYTICS_TARGET_FLURRY);
        EXPECT_FALSE(sent->events[i].timed);
        EXPECT_EQ(sent->events[i].parameters.at("game_time"), AnalyticsValue(std::int64_t{2}));
    }
    EXPECT_EQ(sent->events[0].parameters.size(), 1u);
    EXPECT_EQ(sent->events[2].parameters.at("item"), AnalyticsValue(std::string("Coins500")));
}

// The reused dictionary holds only the current report's parameters.
TEST_F(AnalyticsEventsTest, AddedParametersAreSentAndLoggedAndDoNotOutliveTheirReport) {
    engine::Time::SetRealtime(0);
    // The capture must exist before the reports are sent, or their lines would be missed.
    engine::LogCapture log;
    events.ReportGenericEvent("ad_show", {{"placement", std::string("map")}, {"count", std::int64_t{3}}});
    events.ReportGenericEvent(GeneralAnalyticsEvents::AdShow);
    ASSERT_EQ(sent->events.size(), 2u);
    // The two added parameters plus game_time make three; the next report must be back to
    // game_time alone.
    EXPECT_EQ(sent->events[0].parameters.size(), 3u);
    EXPECT_EQ(sent->events[0].parameters.at("placement"), AnalyticsValue(std::string("map")));
    EXPECT_EQ(sent->events[1].parameters.size(), 1u);
    EXPECT_TRUE(log.Contains("<color=green>placement :: map</color>"));
    EXPECT_TRUE(log.Contains("<color=green>count :: 3</color>"));
    EXPECT_TRUE(log.Contains("<color=green>game_time :: 0</color>"));
}

}  // namespace
