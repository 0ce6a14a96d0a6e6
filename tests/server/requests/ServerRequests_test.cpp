/*
 * Checks how a request type and the player's stored values become a finished request: a path, an
 * optional body, a log name and the variants meant for the log. Build picks the request by type
 * and gives an empty result when a needed input is missing, so a test asserts on the result before
 * reading it. The tests only compare built values, and they compare whole strings, so parameter
 * order and the letter case of escapes count. Outside text passes through one of two encoders with
 * different output, and the expected paths fix which parameter uses which.
 */
#include "server/requests/ServerRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Zintar;
namespace R = Zintar::ServerRequests;

// The three stamps differ in form on purpose: plain UTC, with milliseconds, and with an offset.
// Only the offset holds a plus sign, which must leave as %2B because a bare plus in a query can be
// read as a space. The name has a space so that form encoding shows up as Ann+Lee.
RequestValues Stamped() {
    RequestValues v;
    v.playerId = "4711";
    v.lastStateUpdate = "2015-01-01T12:00:00Z";
    v.lastConfigUpdate = "2016-02-03T04:05:06.789Z";
    v.lastSharedStateUpdate = "2017-01-01T00:00:00+02:00";
    v.maxProgress = "12";
    v.playerName = "Ann Lee";
    v.eventBucket = 3;
    v.eventScore = 250;
    return v;
}

TEST(ServerRequests, EveryGameRequestHasItsMethodPathBodyAndLogName) {
    const RequestValues v = Stamped();
    SocialConnectData first;
    first.network = SocialNetwork::Facebook;
    first.userId = "fb-1";
    first.userToken = "SECRET";
    first.userName = "Ann";
    // This flag decides the method of the social request: set, it gives the body FirstTimeConnect
    // and so a POST. The log test further down leaves it unset and gets a request without a body.
    first.firstTimeConnect = true;
    struct Case {
        RequestType type;
        std::string data;
        std::string table;
        const char* logName;
        const char* path;
        // No value means a GET. A single space still counts as a body, so requests with nothing to
        // send but " " go out as POST.
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {RequestType::Login, "", "", "LoginRequest", "players/login?playerId=4711&platform=Android", " "},
        {RequestType::GetData, "", "", "GetDataRequest",
         "players/4711?lastStateUpdate=2015-01-01T12:00:00Z&lastConfigUpdate=2016-02-03T04:05:06.789Z"
         "&lastSharedUpdate=2017-01-01T00:00:00%2B02:00&maxProgress=12",
         std::nullopt},
        {RequestType::SyncData, "{\"playerData\":{}}", "", "SaveRequest",
         "players/4711?lastStateUpdate=2015-01-01T12:00:00Z&lastSharedUpdate=2017-01-01T00:00:00%2B02:00"
         "&maxProgress=12",
         "{\"playerData\":{}}"},
        {RequestType::ConnectToSocialNetwork, "", "", "ConnectToNetworkRequest",
         "players/4711/socialstate?type=Facebook&id=fb-1&socialToken=SECRET&playerName=Ann&playerEmail=&playerImage=",
         "FirstTimeConnect"},
        {RequestType::GetVersion, "", "", "GetVersionRequest", "version", std::nullopt},
        {RequestType::GetAvatar, "99", "", "GetAvatarRequest", "players/99/avatar", std::nullopt},
        {RequestType::UploadConfig, "[{}]", "Level", "UploadConfigDataRequest", "admin/gamedata/Level", "[{}]"},
        {RequestType::GetRelationshipsScores, "7", "", "GetRelationshipsScoresRequest",
         "players/4711/realtionshipsScore/7", std::nullopt},
        {RequestType::GetServerTime, "", "", "GetServerTime", "serverTime", std::nullopt},
        {RequestType::RefreshRelationships, "", "", "RefreshRelationshipsRequest", "players/4711/refreshRelationships",
         " "},
        {RequestType::EventSystemRegistration, "ev1", "", "RegisterEventRequest",
         "events/ev1/players/4711?playerName=Ann+Lee", " "},
        {RequestType::GetTopLeaderboardRequest, "ev1", "", "TopEventLeaderboardRequest",
         "events/ev1/bucket/3/leaderboard/top", std::nullopt},
        {RequestType::GetRankAndNeighboursRequest, "ev1", "", "RankAndNeighboursRequest",
         "events/ev1/bucket/3/leaderboard/neighbors?score=250", std::nullopt},
        {RequestType::GetCountry, "", "", "GetCountryRequest", "country", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logName);
        // Every row gets the same social data and its own table, yet they show only in the paths
        // of the rows that use them, ConnectToSocialNetwork and UploadConfig.
        const auto built = R::Build(c.type, v, c.data, &first, c.table);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->logName, c.logName);
        EXPECT_EQ(built->path, c.path);
        EXPECT_EQ(built->body, c.body);
        EXPECT_EQ(built->IsPost(), c.body.has_value());
    }
}

// Missing values keep their place in the query: the keys stay with nothing after the equals sign,
// while the id falls back to 0.
TEST(ServerRequests, WithNoStoredPlayerTheIdZeroGoesOut) {
    const auto login = R::Build(RequestType::Login, RequestValues{}, "", nullptr, "");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->path, "players/login?playerId=0&platform=Android");
    EXPECT_EQ(R::Build(RequestType::GetData, RequestValues{}, "", nullptr, "")->path,
              "players/0?lastStateUpdate=&lastConfigUpdate=&lastSharedUpdate=&maxProgress=");
}

TEST(ServerRequests, OutsideValuesCannotChangeTheShapeOfAUrl) {
    RequestValues v;
    // The id holds the characters that would start a new path segment, query, parameter or
    // fragment. Dots may stay as they are, because without a raw slash "..%2F" remains part of one
    // segment.
    v.playerId = "../admin?x=1&y#";
    v.playerName = "Zoë & \"Bo\"/+";
    EXPECT_EQ(R::Login(v.playerId).path, "players/login?playerId=..%2Fadmin%3Fx%3D1%26y%23&platform=Android");
    // Two encoders meet in one URL. Ids use the component form with upper-case hex, so / is %2F;
    // the name uses the form style with lower-case hex and + for a space, so / is %2f. The letter
    // ë is two UTF-8 bytes and becomes %c3%ab.
    EXPECT_EQ(R::EventSystemRegistration("a/b", v.playerId, v.playerName).path,
              "events/a%2Fb/players/..%2Fadmin%3Fx%3D1%26y%23?playerName=Zo%c3%ab+%26+%22Bo%22%2f%2b");
    EXPECT_EQ(R::GetRelationshipsScores("1 2", "lvl?1").path, "players/1%202/realtionshipsScore/lvl%3F1");
    EXPECT_EQ(R::GetTeam("t/../x").path, "teams/t%2F..%2Fx");
}

TEST(ServerRequests, EncodingKeepsIdsAndStampsAndEscapesTheRest) {
    struct Case {
        const char* raw;
        const char* url;
        const char* form;
    };
    // Besides hex case and the space, the encoders differ on a few characters: the URL form keeps
    // the colon, which leaves time stamps readable, and escapes ( ) *, while the form style does
    // the reverse. Both work byte by byte, so control characters and each byte of a multi-byte
    // letter get their own escape.
    const Case cases[] = {
        {"1234567890", "1234567890", "1234567890"},
        {"2015-01-01T12:00:00Z", "2015-01-01T12:00:00Z", "2015-01-01T12%3a00%3a00Z"},
        {"a b", "a%20b", "a+b"},
        {"a+b", "a%2Bb", "a%2bb"},
        {"~_.-()*", "~_.-%28%29%2A", "~_.-()*"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3B:%3C%3E%3D%3F%22%27%2F%5C%21%23%25%2B%24%2C%7B%7D%7C%5E%5B%5D%60",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"\x01\x7f\xc3\xa9", "%01%7F%C3%A9", "%01%7f%c3%a9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(R::UrlEncodeComponent(c.raw), c.url);
        EXPECT_EQ(R::FormEncode(c.raw), c.form);
    }
}

TEST(ServerRequests, SecretsAndBulkyBodiesStayOutOfTheNormalLog) {
    SocialConnectData again;
    again.network = SocialNetwork::PlayServices;
    again.userId = "g-1";
    again.userToken = "SECRET";
    const auto link = R::ConnectToSocialNetwork("5", again);
    EXPECT_FALSE(link.IsPost());
    // The server needs the token, so path keeps it; logPath drops the whole query instead of
    // masking one parameter.
    EXPECT_NE(link.path.find("socialToken=SECRET"), std::string::npos);
    EXPECT_EQ(link.logPath, "players/5/socialstate");

    const auto push = R::PushNotificationData("5", "PUSHSECRET");
    EXPECT_EQ(push.logPath.find("PUSHSECRET"), std::string::npos);

    const auto upload = R::SyncData(RequestValues{}, "{\"playerData\":{\"a\":1}}");
    EXPECT_TRUE(upload.bodyAtDebugOnly);
    // With 150 characters the body passes the log's limit: logBody is cut to the first 100 while
    // body, the part that is sent, keeps its full length.
    const std::string longBody(150, 'x');
    const auto config = R::UploadConfig("Level", longBody);
    ASSERT_TRUE(config);
    EXPECT_EQ(*config->body, longBody);
    EXPECT_EQ(*config->logBody, std::string(100, 'x'));
    // An empty table name, or a social request without its data, yields no request at all.
    EXPECT_FALSE(R::UploadConfig("", "[]"));
    EXPECT_FALSE(R::Build(RequestType::ConnectToSocialNetwork, RequestValues{}, "", nullptr, ""));
}

TEST(ServerRequests, AnalyticsReportsGoToTheirEndPoints) {
    EXPECT_EQ(R::AnalyticsReport(WelkAnalyticsEventType::LevelReport, "{}", "")->path, "analytics/levelReport");
    EXPECT_EQ(R::AnalyticsReport(WelkAnalyticsEventType::ReviveReport, "{}", "")->path, "analytics/reviveReport");
    EXPECT_EQ(R::AnalyticsReport(WelkAnalyticsEventType::CinemaReport, "{}", "")->logName, "AnalyticsCinemaReport");
    // A custom report takes its path from the caller, slash unescaped, and repeats it in the log
    // name. With an empty end point there is nowhere to send it, so the result is empty.
    const auto custom = R::AnalyticsReport(WelkAnalyticsEventType::CustomReport, "{\"a\":1}", "analytics/x");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->path, "analytics/x");
    EXPECT_EQ(custom->logName, "AnalyticsCustomReport(endPoint:analytics/x)");
    EXPECT_TRUE(custom->bodyAtDebugOnly);
    EXPECT_FALSE(R::AnalyticsReport(WelkAnalyticsEventType::CustomReport, "{}", ""));
}

TEST(ServerRequests, TeamRequests) {
    struct Case {
        ServerRequest request;
        const char* logName;
        const char* path;
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {R::JoinTeam("t1", "Ann Lee", "https://x/p.png"), "JoinTeamRequest",
         "teams/t1/players?playerName=Ann+Lee&playerImage=https%3a%2f%2fx%2fp.png", " "},
        {R::JoinTeam("", "A", ""), "JoinTeamRequest", "teams/0/players?playerName=A&playerImage=", " "},
        {R::GetTeamsByName("Red Fox"), "GetTeamsByNameRequest", "teams?query=Red+Fox", std::nullopt},
        {R::GetTeamLeaderboard(true), "GetTopTeamsRequest", "teams/leaderboard?rankChange=True", std::nullopt},
        {R::GetTeamLeaderboard(false), "GetTopTeamsRequest", "teams/leaderboard?rankChange=False", std::nullopt},
        {R::GetPlayersLeaderboard(""), "GetTopPlayersRequest", "teams//leaderboard", std::nullopt},
        {R::GetTop("t1", "DE"), "GetTopRequest", "teams/t1/top?country=DE", std::nullopt},
        {R::GetTeam("t1"), "GetTeamRequest", "teams/t1", std::nullopt},
        {R::UpdateScore("t1", -5), "UpdateScoreRequest", "teams/t1/score?score=-5", " "},
        {R::AddTeam("A", "", "{\"name\":\"Zoë 😀\"}"), "AddTeamRequest", "teams?playerName=A&playerImage=",
         "{\"name\":\"Zo\\u00eb \\ud83d\\ude00\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.request.logName, c.logName);
        EXPECT_EQ(c.request.path, c.path);
        EXPECT_EQ(c.request.body, c.body);
    }
    // The byte 0xff can't occur in UTF-8, so it is replaced by U+FFFD instead of failing the
    // conversion.
    EXPECT_EQ(R::AsciiJson("a\xff"), "a\\ufffd");
}

}  // namespace
