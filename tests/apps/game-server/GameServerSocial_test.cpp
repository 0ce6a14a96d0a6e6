// The local game server's social, event, team, report and config-upload
// endpoints on loopback and a real file: the answer forms the client reads,
// repeated sends, and the rows that reach other players.
#include <map>

#include "ServerWorld.h"

namespace zintar::gameserver::testing {
namespace {

// Drives the social endpoints through a server whose event buckets hold two players. The helpers
// build request paths from raw text, so names and ids must be passed already escaped for a URL.
class GameServerSocialTest : public ServerWorld {
protected:
    // With two places per bucket, the third player to register for an event opens bucket 2, so a
    // test needs only three or four logins to see more than one bucket.
    void Configure(GameServerOptions& options) override { options.eventBucketSize = 2; }

    // Sends the same path in two ways: a POST with the body "FirstTimeConnect" for a first link,
    // or a GET for a later one. Both must give the same answer for an account that is already
    // linked.
    Reply Link(const Player& player, const std::string& userId, const std::string& name = "Ann",
               bool firstTime = true) {
        const std::string path = "/players/" + Id(player) + "/socialstate?type=Facebook&id=" + userId +
                                 "&socialToken=secret&playerName=" + name + "&playerEmail=a%40b.c&playerImage=";
        return firstTime ? Post(path, "FirstTimeConnect", player.token) : Get(path, player.token);
    }

    // The name goes into the query untouched, so a test can pass escapes such as "%2B" or bytes
    // that are not text and see how the server decodes them.
    Reply Register(const Player& player, const std::string& event, const std::string& name) {
        return Post("/events/" + event + "/players/" + Id(player) + "?playerName=" + name, " ", player.token);
    }

    // Takes the row by value, so the caller's copy keeps its old score and can still be compared.
    // The row goes back whole, as a device would upload it, with only the score changed. A failed
    // ASSERT here leaves this helper but not the test that called it.
    void UploadEventScore(const Player& player, Json row, int score) {
        row["score"] = score;
        ASSERT_EQ(Upload(player, {{"playerData", Json::object()}, {"listStateData", {{"event_state", {row}}}}}).status,
                  200);
    }

    // Reduces leaderboard lines to id and rank in the order received, so one comparison checks
    // order, ranks and the number of lines. A line lacking either field throws and fails the test.
    static std::vector<std::pair<int64_t, int64_t>> Lines(const Json& lines) {
        std::vector<std::pair<int64_t, int64_t>> out;  // player id, rank
        for (const Json& line : lines) out.emplace_back(line.at("playerId").get<int64_t>(), line.at("rank").get<int64_t>());
        return out;
    }

    // The team must exist already, since joining an unknown one is answered with 404. The check is
    // an EXPECT because ASSERT cannot be used in a function that returns a value.
    Player MakeTeamMember(const std::string& team, const std::string& name) {
        Player player = Login();
        EXPECT_EQ(Post("/teams/" + team + "/players?playerName=" + name + "&playerImage=", " ", player.token).status, 200);
        return player;
    }
};

// The link table is keyed in effect by the social account: the first player to link it stays its
// owner, and a later player is answered with that owner's id instead of an error.
TEST_F(GameServerSocialTest, ASocialAccountBelongsToTheFirstPlayerWhoLinksIt) {
    Player first = Login();
    Player second = Login();
    Reply linked = Link(first, "fb-1");
    ASSERT_EQ(linked.status, 200) << linked.body;
    EXPECT_EQ(linked.Parsed(), Json({{"playerId", Id(first)}, {"socialState", Json::object()}}));
    EXPECT_EQ(Link(first, "fb-1", "Ann", false).Parsed(), linked.Parsed());  // a repeat
    // Two requests from the same player leave one row, so the repeat did not insert a second link.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM social_links"), "1");
    // Linking also stores the playerName of the query as the player's name.
    EXPECT_EQ(Sql("SELECT name FROM players WHERE id = " + Id(first)), "Ann");

    // Another device links the same account: it is told the first player, with that
    // player's stored social state, so it switches.
    Json socialState = {{"playerId", Id(first)}, {"facebookId", "fb-1"}, {"playerName", "Ann"}};
    // The social state reaches the server by an ordinary upload. Before it, the link answer could
    // only carry the empty object seen above.
    ASSERT_EQ(Upload(first, {{"playerData", {{"socialState", socialState}}}}).status, 200);
    Reply other = Link(second, "fb-1");
    EXPECT_EQ(other.Parsed(), Json({{"playerId", Id(first)}, {"socialState", socialState}}));
    // The second player's request must not take the account over: the single row still names the
    // first player.
    EXPECT_EQ(Sql("SELECT player_id FROM social_links"), Id(first));

    // An empty account id is refused. Were it accepted, players without an id would share one
    // link.
    EXPECT_EQ(Link(second, "").status, 400);
}

TEST_F(GameServerSocialTest, FriendsScoresAndTheRefreshAnswerInTheirForms) {
    Player player = Login();
    // The path is spelled as the endpoint expects it. The 12 at its end comes back as the text
    // "12", with an empty list of scores.
    Reply scores = Get("/players/" + Id(player) + "/realtionshipsScore/12", player.token);
    EXPECT_EQ(scores.Parsed(), Json::parse(R"([{"id":"12","scores":[]}])"));
    Reply refresh = Post("/players/" + Id(player) + "/refreshRelationships", " ", player.token);
    EXPECT_EQ(refresh.status, 200);
    EXPECT_EQ(refresh.zrStatus, "200");
}

// Registration must be repeatable: the row and the bucket are settled by the first request, and
// later ones read them back.
TEST_F(GameServerSocialTest, RegisteringMakesOneRowPerPlayerAndEventInBucketsOfTheirSize) {
    Player a = Login(), b = Login(), c = Login();
    // In the query a "+" is a space and "%2B" is a real plus, so "Ann+Lee%2B1" is stored as "Ann
    // Lee+1".
    Json row = Register(a, "spring", "Ann+Lee%2B1").Parsed();
    EXPECT_EQ(row, Json({{"id", "spring"},
                         {"score", 0},
                         {"progressionIndex", 0},
                         {"playerName", "Ann Lee+1"},
                         {"bucket", 1},
                         {"isConcluded", false}}));
    // A repeated registration (a lost reply) gets the same row, and takes no second place.
    EXPECT_EQ(Register(a, "spring", "Other").Parsed(), row);
    // This also proves that the repeat took no place: had it counted, bucket 1 would be full with
    // two and this player would be in bucket 2.
    EXPECT_EQ(Register(b, "spring", "Bo").Parsed().at("bucket"), 1);
    EXPECT_EQ(Register(c, "spring", "Cy").Parsed().at("bucket"), 2);
    // Places are counted per event, so the player who was third in "spring" is first in "autumn"
    // and starts again at bucket 1.
    EXPECT_EQ(Register(c, "autumn", "Cy").Parsed().at("bucket"), 1);
    // A name whose bytes are not UTF-8 is kept with replacement characters, not refused.
    Reply odd = Register(c, "winter", "%ff%fe");
    EXPECT_EQ(odd.status, 200) << odd.body;
    // Neither 0xFF nor 0xFE can occur in UTF-8, so each byte becomes one U+FFFD, which is the
    // three bytes EF BF BD.
    EXPECT_EQ(odd.Parsed().at("playerName"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The row is the player's shared row: it comes with the next download.
    EXPECT_EQ(Download(a).Parsed().at("sharedData").at("event_state"), Json::array({row}));
}

// Follows scores from the upload to the boards: registration gives the row, the upload sets its
// score, and each bucket is then ranked on its own.
TEST_F(GameServerSocialTest, TheBucketsLeaderboardsRankTheUploadedScores) {
    Player a = Login(), b = Login(), c = Login(), d = Login();
    Json rowA = Register(a, "e1", "A").Parsed();
    Json rowB = Register(b, "e1", "B").Parsed();
    Json rowC = Register(c, "e1", "C").Parsed();  // bucket 2
    Json rowD = Register(d, "e1", "D").Parsed();  // bucket 2
    // Bucket 1 now holds 10 and 30, bucket 2 holds 5 and 5: one clear order and one tie.
    UploadEventScore(a, rowA, 10);
    UploadEventScore(b, rowB, 30);
    UploadEventScore(c, rowC, 5);
    UploadEventScore(d, rowD, 5);

    Json top = Get("/events/e1/bucket/1/leaderboard/top", a.token).Parsed();
    ASSERT_EQ(top.at("topLeaderboard").size(), 2u);
    EXPECT_EQ(top.at("topLeaderboard")[0], Json({{"playerId", b.id}, {"score", 30}, {"rank", 1}, {"playerName", "B"}}));
    EXPECT_EQ(Lines(top.at("topLeaderboard")), (std::vector<std::pair<int64_t, int64_t>>{{b.id, 1}, {a.id, 2}}));
    // Equal scores: the lower player id first.
    Json bucket2 = Get("/events/e1/bucket/2/leaderboard/top", a.token).Parsed();
    // Tied players get ranks 1 and 2, not a shared rank. The expected order needs ids that grow
    // with each login, as c logged in before d.
    EXPECT_EQ(Lines(bucket2.at("topLeaderboard")), (std::vector<std::pair<int64_t, int64_t>>{{c.id, 1}, {d.id, 2}}));

    // The score in the request ranks the player, ahead of what was uploaded.
    Json ahead = Get("/events/e1/bucket/1/leaderboard/neighbors?score=40", a.token).Parsed();
    // The stored score of this player is 10, which would be rank 2 behind 30. Only the 40 from the
    // request can give rank 1.
    EXPECT_EQ(ahead.at("rank"), 1);
    EXPECT_EQ(Lines(ahead.at("neighborsLeaderboard")), (std::vector<std::pair<int64_t, int64_t>>{{a.id, 1}, {b.id, 2}}));
    // The player's own line shows the score asked with, not the stored 10.
    EXPECT_EQ(ahead.at("neighborsLeaderboard")[0].at("score"), 40);
    Json behind = Get("/events/e1/bucket/1/leaderboard/neighbors?score=1", a.token).Parsed();
    EXPECT_EQ(behind.at("rank"), 2);
    // A player without a row in the bucket is ranked too.
    Json stranger = Get("/events/e1/bucket/2/leaderboard/neighbors?score=6", a.token).Parsed();
    // Player a is registered in bucket 1 only. Its 6 beats the two fives of bucket 2, and its line
    // is added to theirs, which makes three lines.
    EXPECT_EQ(stranger.at("rank"), 1);
    EXPECT_EQ(stranger.at("neighborsLeaderboard").size(), 3u);

    // A bucket that is not a number and an empty score are both refused with 400, rather than read
    // as zero.
    EXPECT_EQ(Get("/events/e1/bucket/x/leaderboard/top", a.token).status, 400);
    EXPECT_EQ(Get("/events/e1/bucket/1/leaderboard/neighbors?score=", a.token).status, 400);
    // An event without rows has an empty board, in the same form as a filled one, so the client
    // needs no special case.
    EXPECT_EQ(Get("/events/none/bucket/0/leaderboard/top", a.token).Parsed(), Json({{"topLeaderboard", Json::array()}}));
}

// A rolling event is stored once as a pattern. The server turns it into a dated event for the
// window that holds its clock, with the start moved 14 hours earlier and the end 14 hours later.
TEST_F(GameServerSocialTest, ARollingEventIsServedAsTheWindowHoldingNowWidenedForEveryZone) {
    // The pattern's own start and end set both the anchor and the length of the windows, here
    // seven days. The "rolling" property with the value "true" is what sets it apart from a fixed
    // event.
    const Json rolling = {{"id", "week"}, {"name", "Week"}, {"startTime", "2026-01-05T00:00:00Z"},
                          {"endTime", "2026-01-12T00:00:00Z"}, {"levels", {"101", "104"}},
                          {"properties", {{{"id", "rolling"}, {"type", 0}, {"value", "true"}}}}};
    // An event without the property keeps its own id, and it has no name or levels, which must not
    // stop it from being served.
    const Json fixed = {{"id", "cup"}, {"startTime", "2026-02-01T00:00:00Z"}, {"endTime", "2026-02-02T00:00:00Z"}};
    server->SetConfigTable("event_config", Json::array({rolling, fixed}).dump());
    // Indexes the served events by id. When a download has no event_config, the default empty
    // array gives an empty map, which is how the test below sees that nothing changed.
    const auto events = [](const Reply& reply) {
        std::map<std::string, Json> rows;
        for (const Json& row : reply.Parsed().at("gameData").value("event_config", Json::array()))
            rows[row.at("id").get<std::string>()] = row;
        return rows;
    };
    Player player = Login();

    // 2026-01-10 12:00 UTC lies in the window of 5 January; the pattern itself is not served.
    Reply first = Download(player);
    auto rows = events(first);
    // Two rows are the current window and the cup. Serving the pattern "week" as well would make
    // three.
    ASSERT_EQ(rows.size(), 2u) << first.body;
    ASSERT_TRUE(rows.count("week-20260105")) << first.body;
    EXPECT_TRUE(rows.count("cup"));
    // Midnight on 5 January less 14 hours is 10:00 on the 4th, and midnight on the 12th plus 14
    // hours is 14:00 the same day. The id keeps the unwidened date.
    EXPECT_EQ(rows["week-20260105"].at("startTime"), "2026-01-04T10:00:00");
    EXPECT_EQ(rows["week-20260105"].at("endTime"), "2026-01-12T14:00:00");
    EXPECT_EQ(rows["week-20260105"].at("levels"), Json({"101", "104"}));
    // Registering in the window is registering in an event of its own.
    EXPECT_EQ(Register(player, "week-20260105", "Ann").Parsed().at("id"), "week-20260105");

    // Within the window nothing changes; at its end the next window is served, as a change.
    const std::string stamp = "2026-01-10T12:00:01Z";  // after the first download's rows
    // The clock is now 13:00 on 10 January, still inside the window, so a download with the stamp
    // brings no event rows.
    now += 3600;
    EXPECT_TRUE(events(Download(player, "", stamp)).empty());
    now = kStartTime + 36 * 3600;  // 2026-01-12 00:00 UTC, the next window's first second
    rows = events(Download(player, "", stamp));
    // The cup is absent because it has not changed since the stamp. Only the new window counts as
    // a change.
    ASSERT_EQ(rows.size(), 1u);
    // The windows touch without overlapping: the second that ends one already belongs to the next.
    // The widened times are for the client and play no part in this choice.
    EXPECT_EQ(rows.begin()->first, "week-20260112");
    EXPECT_EQ(rows.begin()->second.at("startTime"), "2026-01-11T10:00:00");

    // A clock before the pattern's start counts windows backwards.
    now = kStartTime - 7 * 86400;  // 2026-01-03 12:00 UTC
    rows = events(Download(player));
    EXPECT_TRUE(rows.count("week-20251229"));

}

TEST_F(GameServerSocialTest, NeighboursAreTwoLinesAboveAndTwoBelow) {
    std::vector<Player> players;
    // The scores are 100, 90, 80 and so on down to 40, so the player at index i has rank i + 1.
    for (int i = 0; i < 7; ++i) {
        players.push_back(Login());
        Json row = Register(players.back(), "big", "P").Parsed();
        // Buckets of two would spread seven players over four buckets, and nobody would have two
        // neighbours on each side.
        row["bucket"] = 1;  // one bucket for all, as the device uploads it
        UploadEventScore(players.back(), row, 100 - i * 10);
    }
    // The fourth player (score 70, rank 4) asks with its own score.
    Json answer = Get("/events/big/bucket/1/leaderboard/neighbors?score=70", players[3].token).Parsed();
    EXPECT_EQ(answer.at("rank"), 4);
    std::vector<int64_t> ranks;
    for (const Json& line : answer.at("neighborsLeaderboard")) ranks.push_back(line.at("rank"));
    // The player's own line stands in the middle: ranks 2 to 6 are the scores 90, 80, 70, 60 and
    // 50. Ranks 1 and 7 fall outside.
    EXPECT_EQ(ranks, (std::vector<int64_t>{2, 3, 4, 5, 6}));
}

// Walks a team through its life: made with and without an id of its own, joined, joined again,
// searched for and looked up.
TEST_F(GameServerSocialTest, TeamsAreMadeJoinedFoundAndListed) {
    Player founder = Login();
    // The empty id asks the server to choose one. The test reads it from the answer and uses it in
    // the later paths.
    Json made = Post("/teams?playerName=F&playerImage=",
                     R"({"id":"","teamInfo":{"id":"","name":"Owls","fansCount":0,"countryId":"DE","assets":[]},)"
                     R"("fansCount":0,"score":0,"rankChange":0,"properties":[]})",
                     founder.token)
                    .Parsed();
    const std::string owls = made.at("id");
    EXPECT_FALSE(owls.empty());
    EXPECT_EQ(made.at("teamInfo").at("name"), "Owls");
    EXPECT_EQ(made.at("teamInfo").at("countryId"), "DE");
    // The same team sent again is the same team.
    EXPECT_EQ(Post("/teams?playerName=F&playerImage=", R"({"teamInfo":{"name":"Owls","countryId":"DE"}})", founder.token)
                  .Parsed()
                  .at("id"),
              owls);
    // Here the request brings an id of its own. This second team also gives the searches below
    // something to leave out.
    ASSERT_EQ(Post("/teams", R"({"id":"bats","teamInfo":{"name":"Bats","countryId":"FR"}})", founder.token).status, 200);

    Player member = Login();
    Reply joined = Post("/teams/" + owls + "/players?playerName=Mo+Li&playerImage=http%3A%2F%2Fimg", " ", member.token);
    ASSERT_EQ(joined.status, 200) << joined.body;
    Json state = joined.Parsed();
    EXPECT_EQ(state.at("id"), member.id);
    EXPECT_EQ(state.at("playerName"), "Mo Li");
    EXPECT_EQ(state.at("playerImage"), "http://img");
    // Making a team does not join it: the founder is not counted, so the first member makes the
    // count 1.
    EXPECT_EQ(state.at("fansCount"), 1);
    EXPECT_EQ(state.at("teamInfo").at("id"), owls);
    // Joining again (a lost reply) changes nothing.
    EXPECT_EQ(Post("/teams/" + owls + "/players?playerName=Mo+Li&playerImage=http%3A%2F%2Fimg", " ", member.token)
                  .Parsed(),
              state);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM team_members"), "1");

    // The search ignores case: "ow" finds "Owls" and leaves out "Bats". An empty query, further
    // down, lists both teams.
    Json found = Get("/teams?query=ow", member.token).Parsed();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].at("id"), owls);
    EXPECT_EQ(found[0].at("fansCount"), 1);
    EXPECT_EQ(Get("/teams?query=", member.token).Parsed().size(), 2u);
    EXPECT_EQ(Get("/teams/" + owls, member.token).Parsed().at("teamInfo").at("name"), "Owls");
    EXPECT_EQ(Get("/teams/nope", member.token).status, 404);
    EXPECT_EQ(Post("/teams/nope/players?playerName=x&playerImage=", " ", member.token).status, 404);
    // The id "0" and an empty id segment are answered like any unknown team, so a client without a
    // team cannot join or list one by accident.
    EXPECT_EQ(Post("/teams/0/players?playerName=x&playerImage=", " ", member.token).status, 404);
    EXPECT_EQ(Get("/teams//leaderboard", member.token).status, 404);
}

// Guards the sum from the client's retries. An addition counts as a repeat when the same player
// sends the same amount within a short time, so the test moves the clock by hand to tell a retry
// from a new score.
TEST_F(GameServerSocialTest, TeamScoresAddUpPerDayAndARepeatedAdditionCountsOnce) {
    Player founder = Login();
    ASSERT_EQ(Post("/teams", R"({"id":"owls","teamInfo":{"name":"Owls","countryId":"DE"}})", founder.token).status, 200);
    ASSERT_EQ(Post("/teams", R"({"id":"bats","teamInfo":{"name":"Bats","countryId":"DE"}})", founder.token).status, 200);
    Player a = MakeTeamMember("owls", "A");
    Player b = MakeTeamMember("owls", "B");
    Player c = MakeTeamMember("bats", "C");

    // The score is passed as text so that the refused forms below can be sent by the same helper.
    auto add = [&](const Player& player, const std::string& team, const std::string& score) {
        return Post("/teams/" + team + "/score?score=" + score, " ", player.token);
    };
    EXPECT_EQ(add(a, "owls", "10").Parsed(), Json({{"score", 10}}));
    EXPECT_EQ(add(a, "owls", "10").Parsed(), Json({{"score", 10}}));  // the client's repeat
    EXPECT_EQ(add(b, "owls", "10").Parsed(), Json({{"score", 20}}));  // another player's
    // The amount differs from this player's last one, so it counts at once although the clock has
    // not moved: 20 + 5 is 25.
    EXPECT_EQ(add(a, "owls", "5").Parsed(), Json({{"score", 25}}));
    // Six seconds are enough for the same amount to count again, and 25 becomes 30.
    now += 6;
    EXPECT_EQ(add(a, "owls", "5").Parsed(), Json({{"score", 30}}));  // a new addition
    EXPECT_EQ(add(c, "bats", "50").Parsed(), Json({{"score", 50}}));

    EXPECT_EQ(add(a, "bats", "1").status, 400);  // not its team
    EXPECT_EQ(add(a, "owls", "x").status, 400);
    // 4294967296 is 2 to the power of 32, one more than 32 unsigned bits can hold. It must be
    // refused, not wrapped to 0.
    EXPECT_EQ(add(a, "owls", "4294967296").status, 400);

    Json board = Get("/teams/leaderboard?rankChange=True", a.token).Parsed();
    ASSERT_EQ(board.size(), 2u);
    // The best team comes first: bats has 50 and owls 30. The refused additions above changed
    // neither sum.
    EXPECT_EQ(board[0].at("id"), "bats");
    EXPECT_EQ(board[1].at("score"), 30);
    Json players = Get("/teams/owls/leaderboard", a.token).Parsed();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].at("id"), a.id);
    // Player a added 10, 5 and 5, with the repeated 10 left out, and player b added 10. Together
    // they give the team's 30.
    EXPECT_EQ(players[0].at("score"), 20);
    EXPECT_EQ(players[1].at("score"), 10);
    // Both lists hold ids as text, best first. The numeric player ids must therefore be turned
    // into strings.
    EXPECT_EQ(Get("/teams/owls/top?country=DE", a.token).Parsed(),
              Json({{"topPlayers", {Id(a), Id(b)}}, {"topTeams", {"bats", "owls"}}}));

    // The next UTC day starts from nothing.
    now += 24 * 3600;
    EXPECT_EQ(Get("/teams/owls", a.token).Parsed().at("score"), 0);
    EXPECT_EQ(add(b, "owls", "3").Parsed(), Json({{"score", 3}}));
    // The first line is now player b with today's 3. Yesterday's 20 of player a no longer counts
    // in the order.
    EXPECT_EQ(Get("/teams/owls/leaderboard", a.token).Parsed()[0].at("score"), 3);

    // Moving to another team starts the player's score there from nothing.
    Json moved = Post("/teams/bats/players?playerName=B&playerImage=", " ", b.token).Parsed();
    // Player b brought 3 points today, but they were earned for owls and do not move along. The
    // fans are now c and b.
    EXPECT_EQ(moved.at("score"), 0);
    EXPECT_EQ(moved.at("fansCount"), 2);
}

TEST_F(GameServerSocialTest, ReportsAreStoredAsTheyCame) {
    Player player = Login();
    // The text is compared with the stored body byte for byte, so a server that parsed it and
    // wrote it out again could fail by a changed order of keys.
    const std::string report =
        R"({"playerId":"1","createdDate":"","configVersion":"","platform":"Android","level":3,"win":true,"firstTime":true,"firstWin":true,"score":40})";
    EXPECT_EQ(Post("/analytics/levelReport", report, player.token).status, 200);
    // This body is not JSON and is still accepted, as reports are kept without being read.
    EXPECT_EQ(Post("/analytics/myEndPoint", "free text", player.token).status, 200);
    EXPECT_EQ(Sql("SELECT body FROM reports WHERE kind = 'levelReport'"), report);
    EXPECT_EQ(Sql("SELECT body FROM reports WHERE kind = 'myEndPoint'"), "free text");
    // The only difference from the first request is the missing token, so the 401 comes from that.
    EXPECT_EQ(Post("/analytics/levelReport", report).status, 401);
}

// Turns on development mode, which admits config uploads from a logged-in player. The other
// fixture leaves it off and shows the refusal.
class GameServerDevelopmentTest : public ServerWorld {
protected:
    void Configure(GameServerOptions& options) override { options.development = true; }
};

// The upload names a table in the server's form and the download gives it in the client's.
// WatcherBeam becomes watcher_beam_config, while IAP stays one word in iap_config.
TEST_F(GameServerDevelopmentTest, AConfigUploadFindsItsTableByTheServerNameAndIsHarmlessToRepeat) {
    Player player = Login();
    const std::string row = R"([{"data":"e30=","id":"7"}])";
    // The second send must replace the row with the same id. The comparison below expects exactly
    // one row and would fail on a duplicate.
    for (int send = 0; send < 2; ++send) EXPECT_EQ(Post("/admin/gamedata/WatcherBeam", row, player.token).status, 200);
    EXPECT_EQ(Post("/admin/gamedata/IAP", R"([{"id":"pack","price":1}])", player.token).status, 200);
    EXPECT_EQ(Post("/admin/gamedata/GeneralParameter", R"([{"id":"X","value":"1"}])", player.token).status, 200);
    Json gameData = Download(player).Parsed().at("gameData");
    EXPECT_EQ(gameData.at("watcher_beam_config"), Json::parse(row));
    EXPECT_EQ(gameData.at("iap_config")[0].at("id"), "pack");
    EXPECT_EQ(gameData.at("general_parameter_config")[0].at("id"), "X");

    // An unknown table is 404, while a known table with a row lacking its id, or with broken JSON,
    // is 400.
    EXPECT_EQ(Post("/admin/gamedata/Nothing", row, player.token).status, 404);
    EXPECT_EQ(Post("/admin/gamedata/Level", R"([{"noId":1}])", player.token).status, 400);
    EXPECT_EQ(Post("/admin/gamedata/Level", "{", player.token).status, 400);
}

TEST_F(GameServerSocialTest, WithoutDevelopmentAPlayersConfigUploadChangesNoOnesCatalogue) {
    // The table is set directly on the server object, which works without development mode, so
    // there is a price to protect.
    server->SetConfigTable("iap_config", R"([{"id":"pack","price":5}])");
    Player player = Login();
    Player other = Login();
    Reply refused = Post("/admin/gamedata/IAP", R"([{"id":"pack","price":0}])", player.token);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.zrStatus, "403");
    // The refusal is told in three places, the HTTP status, ZRSTATUS and the error body, and they
    // must agree.
    EXPECT_EQ(refused.Parsed().at("error").at("code"), 403);
    // Read as another player, since the catalogue is shared: the price must still be 5 for those
    // who did not send the upload.
    EXPECT_EQ(Download(other).Parsed().at("gameData").at("iap_config"), Json::parse(R"([{"id":"pack","price":5}])"));
}

}  // namespace
}  // namespace zintar::gameserver::testing
