// The server analytics reports against the local game server on loopback:
// the bodies and end points the server got, and the reports that are never sent.
#include "analytics/reports/WelkAnalyticsProvider.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../server/connection/ConnectionFixture.h"
#include "TempDir.h"
#include "analytics/service/AnalyticsService.h"
#include "data/db/GameDB.h"
#include "game-server/server/GameServer.h"
#include "platform/engine/Debug.h"
#include "server/preferences/ZRPreferences.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using zintar::gameserver::Endpoint;
using zintar::gameserver::GameServer;
using zintar::gameserver::GameServerOptions;
using zintar::gameserver::JournalEntry;

// Runs a real provider against a GameServer started inside the test process, with a player who has
// already logged in through that same server. A test calls the provider's report methods, then
// Reports() steps frames until the posts have arrived and returns them from the server's journal
// for comparison.
class WelkAnalyticsProviderTest : public ConnectionTest {
protected:
    // The order matters. The server has to be started before its BaseUrl() can be configured, the
    // database initialised before values are saved into it, and the player logged in before the
    // journal is cleared, so that the login is not left in it. The provider gets its database,
    // runner and factory before Init().
    void SetUp() override {
        ConnectionTest::SetUp();
        GameServerOptions options;
        options.databasePath = (folder_.path() / "server.db").string();
        options.journalBytes = 16 << 20;  // the test reads the journal
        server = std::make_unique<GameServer>(options);
        server->Start();
        Configure(server->BaseUrl(), {{"requestTimeout", 2.0}});
        ASSERT_TRUE(db->InitDB());
        // Common() expects this date and the config version below word for word in the report
        // bodies, so change them together.
        ASSERT_TRUE(db->SaveSyncInfo("createdDate", "2026-01-02T03:04:05Z"));
        ASSERT_TRUE(db->SaveSyncInfo("configVersion", "17"));
        LogIn();
        server->ClearJournal();
        provider = std::make_shared<WelkAnalyticsProvider>();
        provider->gameDB = db;
        // The runner and the factory belong to the fixture, not to the provider. The empty
        // deleters keep these shared pointers from destroying objects that were never allocated
        // for them.
        provider->routineRunner = std::shared_ptr<IRoutineRunner>(&runner_, [](IRoutineRunner*) {});
        provider->routineFactory = std::shared_ptr<IRoutineFactory>(&factory_, [](IRoutineFactory*) {});
        provider->Init();
    }
    // The fixture lets go of the provider first, while the server it posts to and the runner it
    // points at still exist.
    void TearDown() override {
        provider.reset();
        server.reset();
        ConnectionTest::TearDown();
    }
    // Sends a real login and stores what the reply gives: the numeric player id as decimal text in
    // the preferences, and the token in the database that the provider is later given.
    void LogIn() {
        auto handler = Handler(db.get());
        Send(*handler, RequestType::Login);
        ASSERT_EQ(answers.back().result, RequestResult::Ok) << answers.back().text;
        const auto reply = nlohmann::json::parse(answers.back().text);
        playerId = std::to_string(reply.at("playerId").get<long long>());
        ZRPreferences::SetValue("playerId", playerId);
        ASSERT_TRUE(db->SaveSyncInfo("token", reply.at("token").get<std::string>()));
    }
    // Steps frames until the server has journalled `count` reports and the connection is idle.
    std::vector<JournalEntry> Reports(std::size_t count) {
        // Reads the journal afresh at each call. Unknown end points are kept too, so that a post
        // to a path the server does not recognise still shows up in the result.
        auto reports = [&] {
            std::vector<JournalEntry> found;
            for (auto& entry : server->Journal())
                if (entry.endpoint == Endpoint::Report || entry.endpoint == Endpoint::Unknown) found.push_back(entry);
            return found;
        };
        // Waiting for no pending requests as well as for the count lets a surplus report arrive
        // too, and the caller's exact size check then fails on it. This is an EXPECT because a
        // fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(StepUntil([&] { return reports().size() >= count && provider->Connection()->PendingRequests() == 0; },
                              {.frames = 0, .dt = 0.05f, .realSeconds = 10}));
        return reports();
    }
    // The opening shared by the provider's own report bodies. It ends in a comma with the object
    // still open, so a test appends the report's own members and the closing brace.
    std::string Common() const {
        return "{\"playerId\":\"" + playerId +
               "\",\"createdDate\":\"2026-01-02T03:04:05Z\",\"configVersion\":\"17\",\"platform\":\"Android\",";
    }

    // Declared before the server and therefore destroyed after it, since the folder holds the
    // server's database file.
    TempDir folder_{"zintar-analytics-server"};
    HostRoutineFactory factory_;
    std::unique_ptr<GameServer> server;
    std::shared_ptr<GameDB> db = std::make_shared<GameDB>();
    std::shared_ptr<WelkAnalyticsProvider> provider;
    std::string playerId;
};

// Bodies are compared as text, not as parsed JSON, which also pins the member order, the lack of
// spaces and the types: level "7" goes out as the number 7, while playerId and configVersion stay
// strings.
TEST_F(WelkAnalyticsProviderTest, EachReportIsPostedOnceAsCompactJsonInItsMemberOrder) {
    provider->LevelReport("7", true, true, true, 500);
    provider->ReviveReport("12", true, false, true, false, false, 2, 1);
    provider->CinemaReport("s1", "e2", "play", 31, "done");
    const auto reports = Reports(3);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].method, "POST");
    EXPECT_EQ(reports[0].path, "/analytics/levelReport");
    EXPECT_EQ(reports[0].body, Common() + "\"level\":7,\"win\":true,\"firstTime\":true,\"firstWin\":true,\"score\":500}");
    EXPECT_EQ(reports[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(reports[1].path, "/analytics/reviveReport");
    // "nothingUsed" is not an argument but is worked out by the provider: it is false here because
    // the video was used. The last two arguments, 2 and 1, become "ReviveCounter" and "popupType".
    EXPECT_EQ(reports[1].body, Common() +
                                   "\"level\":12,\"videoAvailable\":true,\"lifeAvailable\":false,\"videoUsed\":true,"
                                   "\"lifeUsed\":false,\"nothingUsed\":false,\"iapBuy\":false,\"ReviveCounter\":2,"
                                   "\"popupType\":1}");
    EXPECT_EQ(reports[2].path, "/analytics/cinemaReport");
    EXPECT_EQ(reports[2].body, Common() +
                                   "\"seriesId\":\"s1\",\"episodeId\":\"e2\",\"actionType\":\"play\",\"duration\":31,"
                                   "\"completedStatus\":\"done\"}");
}

// "lifeUsed" is false for a bought revive; "nothingUsed" only when no life, purchase or video was used.
TEST_F(WelkAnalyticsProviderTest, ReviveFlagsFollowWhatWasUsed) {
    // The first three flags are passed to ReviveReport; the last two are what the body must then
    // say.
    struct Case {
        bool videoUsed, lifeUsed, iapBuy;
        bool sentLifeUsed, nothingUsed;
    };
    // In the first row a life is used and a purchase made: the purchase wins, so "lifeUsed" goes
    // out false. In the last row the purchase alone is enough to keep "nothingUsed" false.
    const Case cases[] = {
        {false, true, true, false, false},
        {false, false, false, false, true},
        {false, true, false, true, false},
        {true, false, false, false, false},
        {false, false, true, false, false},
    };
    // Reports are matched to cases by index below, so this relies on them arriving in the order of
    // the calls.
    for (const auto& c : cases) provider->ReviveReport("3", true, true, c.videoUsed, c.lifeUsed, c.iapBuy, 1, 0);
    const auto reports = Reports(std::size(cases));
    ASSERT_EQ(reports.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto body = nlohmann::json::parse(reports[i].body);
        EXPECT_EQ(body.at("lifeUsed"), cases[i].sentLifeUsed);
        EXPECT_EQ(body.at("nothingUsed"), cases[i].nothingUsed);
        EXPECT_EQ(body.at("iapBuy"), cases[i].iapBuy);
    }
}

// Only a whole 32-bit decimal level id is reported; the other ids send nothing, silently.
TEST_F(WelkAnalyticsProviderTest, LevelIdsThatAreNotWholeIntegersSendNothing) {
    // "7a" has a valid start only, " 7" has a leading space that many number parsers would skip,
    // and 2147483648 is one more than a signed 32-bit integer holds.
    for (const char* id : {"tutorial", "", "7a", " 7", "2147483648", "1.5"}) {
        provider->LevelReport(id, true, false, false, 1);
        provider->ReviveReport(id, true, true, true, true, true, 1, 1);
    }
    // These two valid ids go last on purpose. Getting exactly two reports, with levels -3 and
    // 2147483647, shows that none of the twelve calls above was posted.
    provider->LevelReport("-3", false, false, false, 0);
    provider->LevelReport("2147483647", false, false, false, 0);
    const auto reports = Reports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(reports[0].body).at("level"), -3);
    EXPECT_EQ(nlohmann::json::parse(reports[1].body).at("level"), 2147483647);
}

TEST_F(WelkAnalyticsProviderTest, APlayerWithoutAStoredIdIsReportedAsZero) {
    // SetUp stored an id at login, so it has to be removed here. The fallback is the string "0",
    // not a number.
    ZRPreferences::DeleteKey("playerId");
    provider->CinemaReport("s", "e", "a", 1, "c");
    const auto reports = Reports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(reports[0].body).at("playerId"), "0");
}

TEST_F(WelkAnalyticsProviderTest, ACustomReportPostsItsTextUnchangedOrNothingWithoutAnEndPoint) {
    engine::LogCapture log;
    provider->CustomReport("", "{\"a\":1}");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Custom end point missing for a custom analytics report"));
    // The odd spacing would be lost if the text were parsed and written again. None of the common
    // members are added, and the path reaches the server with a leading slash.
    provider->CustomReport("analytics/custom", "{ \"a\" : 1 }");
    const auto reports = Reports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].path, "/analytics/custom");
    EXPECT_EQ(reports[0].body, "{ \"a\" : 1 }");
}

// The game's analytics service forwards the report calls to the provider it was given.
TEST_F(WelkAnalyticsProviderTest, TheAnalyticsServiceHandsLevelReportsToTheProvider) {
    AnalyticsService service;
    // The service shares the provider only until the end of the test body, so TearDown still
    // releases the last reference.
    service.welkAnalytics = provider;
    service.LevelReport("4", false, false, false, 20);
    const auto reports = Reports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].path, "/analytics/levelReport");
    EXPECT_EQ(nlohmann::json::parse(reports[0].body).at("score"), 20);
}

}  // namespace
