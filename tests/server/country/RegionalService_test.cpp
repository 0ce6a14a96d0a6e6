/*
 * Runs the regional service against a loopback server with canned /country replies, and checks the
 * country table that turns codes into names. A test registers a reply, asks for the code or name,
 * and lets Settle step frames until the promise has a value or a rejection. The service keeps a
 * usable code and then stops asking, so a new request needs a new service or one whose earlier
 * answers were rejected.
 */
#include "server/country/RegionalService.h"

#include <gtest/gtest.h>

#include <set>

#include "../connection/ConnectionFixture.h"
#include "platform/engine/Debug.h"
#include "server/country/ISO3166.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using Reply = LoopbackHttpServer::Reply;

Reply Country(const std::string& body) { return Reply{200, body, {{"ZRSTATUS", "200"}}, "application/json"}; }

class RegionalServiceTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        Configure(server.Url("/"));
        service.connectionHandler = Handler();
        service.routineRunner = std::make_shared<TestRoutineRunner>();
    }
    // Settles the promise by stepping frames; the value, or "rejected: " + the message.
    static std::string Settle(promise::Promise<std::string> p) {
        std::optional<std::string> out;
        p.Then([&](const std::string& v) { out = v; }).Catch([&](const promise::Error& e) {
            out = "rejected: " + e.Message();
        });
        // An EXPECT, because gtest's ASSERT macros need a function that returns void. If the time
        // runs out, the text "<pending>" makes the caller's comparison fail too.
        EXPECT_TRUE(StepUntil([&] { return out.has_value(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
        return out.value_or("<pending>");
    }

    LoopbackHttpServer server;
    RegionalService service;
};

TEST_F(RegionalServiceTest, TheCodeIsAskedForOnceAndKept) {
    server.On("GET", "/country", Country("{\"country\":\"DE\"}"));
    engine::LogCapture log;
    EXPECT_EQ(Settle(service.GetCountryName(false)), "Germany");
    EXPECT_TRUE(log.Contains("Code :Germany"));
    EXPECT_EQ(service.CountryCode(), "DE");
    // Later calls resolve at once, without a request.
    auto again = service.GetCountryCode();
    // Checked before any frame is stepped, so the promise must already be settled when it is
    // returned.
    EXPECT_TRUE(again.IsResolved());
    EXPECT_EQ(Settle(again), "DE");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(RegionalServiceTest, LongNamesAreCutWhenAskedTo) {
    server.On("GET", "/country", Country("{\"country\":\"BA\"}"));
    // The cut keeps the first 12 characters, "Bosnia and H", and appends the marker; France with
    // its 6 characters comes back whole.
    EXPECT_EQ(Settle(service.GetCountryName(true)), "Bosnia and H... TRUNCATED");
    // The first service has already kept BA and would not ask again, so France needs a service of
    // its own.
    RegionalService france;
    france.connectionHandler = Handler();
    france.routineRunner = std::make_shared<TestRoutineRunner>();
    server.On("GET", "/country", Country("{\"country\":\"FR\"}"));
    EXPECT_EQ(Settle(france.GetCountryName(true)), "France");
}

TEST_F(RegionalServiceTest, AnUnusableAnswerRejectsAndTheNextCallAsksAgain) {
    struct Case {
        Reply reply;
        const char* rejection;
    };
    // Both the shape of the JSON and the code itself are checked. The lookup is case-sensitive, so
    // "de" is refused although "DE" is in the table.
    const Case cases[] = {
        {Country("{\"country\":\"XX\"}"), "rejected: the country code \"XX\" is not in the country table"},
        {Country("{\"country\":\"de\"}"), "rejected: the country code \"de\" is not in the country table"},
        {Country("{\"region\":\"DE\"}"), "rejected: the country reply has no \"country\" text"},
        {Country("[\"DE\"]"), "rejected: the country reply is not a JSON object"},
        {Reply{404, "no such thing", {}}, "rejected: no such thing"},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rejection);
        server.On("GET", "/country", c.reply);
        EXPECT_EQ(Settle(service.GetCountryCode()), c.rejection);
        EXPECT_EQ(service.CountryCode(), "");
        // One more request per row: a rejected answer leaves the kept code empty, and so the next
        // call asks the server again.
        EXPECT_EQ(server.Requests().size(), ++sent);
    }
    server.On("GET", "/country", Country("{\"country\":\"FR\"}"));
    EXPECT_EQ(Settle(service.GetCountryName(false)), "France");
}

TEST(ISO3166Table, HoldsEveryCountryOnceWithItsCodes) {
    const auto& all = ISO3166::Collection();
    ASSERT_EQ(all.size(), 249u);
    std::set<std::string> alpha2, alpha3;
    std::set<int> numeric;
    for (const auto& c : all) {
        alpha2.insert(c.Alpha2);
        alpha3.insert(c.Alpha3);
        numeric.insert(c.NumericCode);
    }
    // Sets drop duplicates, so a size of 249 for 249 rows proves that no code occurs twice.
    EXPECT_EQ(alpha2.size(), 249u);
    EXPECT_EQ(alpha3.size(), 249u);
    EXPECT_EQ(numeric.size(), 249u);
    EXPECT_EQ(all.front().Name, "Afghanistan");
    EXPECT_EQ(all.back().Name, "Zimbabwe");
    struct Case {
        const char* alpha2;
        const char* name;
        const char* alpha3;
        int numeric;
    };
    // CD and CG share the name Congo, so a name does not identify a row; the codes do.
    for (const Case& c : {Case{"DE", "Germany", "DEU", 276}, Case{"CD", "Congo", "COD", 180},
                          Case{"CG", "Congo", "COG", 178}, Case{"UM", "USA", "UMI", 581},
                          Case{"VI", "Virgin Islands", "VIR", 850}, Case{"SZ", "Swaziland", "SWZ", 748}}) {
        const ISO3166Country* country = ISO3166::FromAlpha2(c.alpha2);
        ASSERT_NE(country, nullptr) << c.alpha2;
        EXPECT_EQ(country->Name, c.name);
        EXPECT_EQ(country->Alpha3, c.alpha3);
        EXPECT_EQ(country->NumericCode, c.numeric);
    }
    EXPECT_EQ(ISO3166::FromAlpha2("de"), nullptr);
    EXPECT_EQ(ISO3166::FromAlpha2(""), nullptr);
}

}  // namespace
