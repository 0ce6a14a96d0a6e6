// The team requests against the local game server: what goes on the wire
// (paths, escaping, bodies, headers) and the retry rule on real failures.
#include "social/teams/TeamSyncConnectionHandler.h"

#include <gtest/gtest.h>

#include "TeamsFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using Kind = TeamSyncConnectionHandler::TeamRequestType;

using TeamRequests = TeamsTest;

// The handler turns player name and image into a query string, and the fixture's server journals
// what arrived, so the wire form is checked rather than the handler's own string. The answer is
// parsed first: ASSERT_EQ stops the test with the answer's text if the join did not succeed.
TEST_F(TeamRequests, JoinSendsTheNameFormEscapedAndAOneByteBody) {
    const TeamData team = MakeTeam("Indigo");
    identity->SetPlayerName("Zoë Ann");
    identity->SetProfileImage(AssetData("profile", AssetType::Image, "http://img.example/a b.png"));
    auto handler = TeamHandler();
    SendTeam(*handler, Kind::JoinTeam, team);
    ASSERT_EQ(answers.back().result, RequestResult::Ok) << answers.back().text;
    const auto joined = nlohmann::json::parse(answers.back().text).get<TeamStateData>();
    EXPECT_EQ(joined.teamInfo->id, team.id);
    EXPECT_EQ(joined.playerName, "Zoë Ann");

    const auto journal = server->Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, "POST");
    EXPECT_EQ(journal[0].path, "/teams/" + team.id + "/players");
    // Form escaping works on UTF-8 bytes with lower-case hex: ë is the bytes C3 AB and becomes
    // %c3%ab, a space becomes +, and : and / become %3a and %2f. The dot passes through unchanged.
    // The comparison is exact, so upper-case hex or %20 would fail here.
    EXPECT_EQ(journal[0].query, "playerName=Zo%c3%ab+Ann&playerImage=http%3a%2f%2fimg.example%2fa+b.png");
    // A request without content still carries a single space, which is why Content-Length below is
    // 1 and not 0.
    EXPECT_EQ(journal[0].body, " ");
    EXPECT_EQ(journal[0].Header("Content-Length"), "1");
    EXPECT_EQ(journal[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(journal[0].Header("token"), db->LoadSyncInfo("token"));
}

// Every kind's method, path and body as built from the state of the moment.
TEST_F(TeamRequests, EachKindBuildsItsPathFromItsOwnArguments) {
    // The argument team has id 42 and the membership row has id 7, so each path shows which of the
    // two it was built from. Only the score path uses 7.
    TeamData team;
    team.id = "42";
    team.teamInfo->countryId = "FR";
    team.teamInfo->name = "Ümlaut";
    identity->SetPlayerName("Al");
    TeamStateData row;
    row.teamInfo->id = "7";
    membership->SetState(row);
    auto handler = TeamHandler();
    struct Case {
        Kind kind;
        const char* path;
        const char* body;  // nullptr: a GET
        const char* logName;
    };
    const Case cases[] = {
        {Kind::JoinTeam, "teams/42/players?playerName=Al&playerImage=", " ", "JoinTeamRequest"},
        {Kind::GetTeamsByName, "teams?query=I+a", nullptr, "GetTeamsByNameRequest"},
        {Kind::GetTeamLeaderboard, "teams/leaderboard?rankChange=False", nullptr, "GetTopTeamsRequest"},
        {Kind::GetPlayersLeaderboard, "teams/42/leaderboard", nullptr, "GetTopPlayersRequest"},
        {Kind::GetTop, "teams/42/top?country=FR", nullptr, "GetTopRequest"},
        {Kind::GetTeam, "teams/42", nullptr, "GetTeamRequest"},
        {Kind::UpdateScore, "teams/7/score?score=-5", " ", "UpdateScoreRequest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logName);
        const ServerRequest request = handler->Build(c.kind, -5, team, "I a", false);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.logName, c.logName);
        EXPECT_EQ(request.body.has_value(), c.body != nullptr);
        if (c.body) {
            EXPECT_EQ(*request.body, c.body);
        }
    }
    // The flag is written with a capital letter, True or False, and the query text must match that
    // exactly.
    EXPECT_EQ(handler->Build(Kind::GetTeamLeaderboard, 0, team, "", true).path, "teams/leaderboard?rankChange=True");
    // The whole team goes as the body, outside ASCII escaped.
    const ServerRequest add = handler->Build(Kind::AddTeam, 0, team, "", false);
    EXPECT_EQ(add.path, "teams?playerName=Al&playerImage=");
    ASSERT_TRUE(add.body.has_value());
    EXPECT_NE(add.body->find("\"name\":\"\\u00dcmlaut\""), std::string::npos) << *add.body;
    EXPECT_EQ(nlohmann::json::parse(*add.body).get<TeamData>().teamInfo->name, "Ümlaut");
}

TEST_F(TeamRequests, ServerErrorsAreSentThreeTimesHalfASecondApartThenReported) {
    const TeamData team = MakeTeam("Iris");
    server->SetFault(Endpoint::TeamGet, StatusFault(500));
    auto handler = TeamHandler();
    engine::LogCapture log;
    std::vector<double> arrivals;
    const double start = engine::Time::timeAsDouble();
    // The routine is started directly because the test has to look at the journal between steps,
    // while the request is still running.
    runner_.StartRoutine(handler->SendRequest(
        Kind::GetTeam, [this](RequestResult r, const std::string& text) { answers.push_back({r, text}); }, 0, team, "",
        false));
    ASSERT_TRUE(StepUntil(
        [&] {
            // An arrival is stamped with the engine time of the first check that sees the journal
            // grow. At most one is added per check, which is enough because the sends lie ten
            // steps of 0.05 apart.
            if (server->Journal().size() > arrivals.size()) arrivals.push_back(engine::Time::timeAsDouble());
            return !answers.empty();
        },
        {.frames = 0, .dt = 0.05f, .realSeconds = 20}));
    ASSERT_EQ(server->Journal().size(), 3u);
    ASSERT_EQ(arrivals.size(), 3u);
    // The small tolerance absorbs rounding from adding up many 0.05 steps.
    EXPECT_GE(arrivals[1] - arrivals[0], 0.5 - 1e-6);
    EXPECT_GE(arrivals[2] - arrivals[1], 0.5 - 1e-6);
    // The two gaps between sends account for only 1.0 second, so this bound needs another half
    // second outside them: three sends cost three waits.
    EXPECT_GE(engine::Time::timeAsDouble() - start, 1.5 - 1e-6);
    // The first two failures stay inside the routine; the callback hears only the final one.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, RequestResult::InternalServerError);
    EXPECT_EQ(log.Count("Failed to perform request 3 times. Canceling request."), 1u);
}

TEST_F(TeamRequests, AnswersThatAreNotTransientAreHandedOverAfterOneSend) {
    auto handler = TeamHandler();
    TeamData missing;
    missing.id = "nope";
    struct Case {
        std::optional<Fault> fault;
        RequestResult result;
        const char* text;
    };
    // The first two cases force a status, while the empty fault lets the server itself answer for
    // the unknown id "nope". That refusal arrives as OkWithErrorInside.
    const Case cases[] = {
        {StatusFault(404), RequestResult::NotFound, "status 404"},
        {StatusFault(400), RequestResult::BadRequest, "status 400"},
        // The server's own refusal carries its error object.
        {std::nullopt, RequestResult::OkWithErrorInside, "no team nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the 404 or 400 of an earlier case could still be in force when the case
        // without a fault runs.
        server->ClearFaults();
        server->ClearJournal();
        if (c.fault) server->SetFault(Endpoint::TeamGet, *c.fault);
        // Answers pile up across the cases, so each one is measured against the count before its
        // own send.
        const std::size_t before = answers.size();
        SendTeam(*handler, Kind::GetTeam, missing);
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(answers.back().result, c.result);
        EXPECT_NE(answers.back().text.find(c.text), std::string::npos) << answers.back().text;
        EXPECT_EQ(server->Journal().size(), 1u);
    }
}

TEST_F(TeamRequests, ASendThatFindsNoNetworkIsRepeatedAndOnlyTheLastAnswerArrives) {
    const TeamData team = MakeTeam("Ivy");
    ProbeFails();
    // Only the first send is dropped. It still counts in the journal, which therefore ends at 2,
    // while the callback gets just the Ok answer of the second.
    server->SetFault(Endpoint::TeamGet, DropFault(1));
    auto handler = TeamHandler();
    SendTeam(*handler, Kind::GetTeam, team);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, RequestResult::Ok) << answers[0].text;
    EXPECT_EQ(nlohmann::json::parse(answers[0].text).get<TeamData>().id, team.id);
    EXPECT_EQ(server->Journal().size(), 2u);
}

// The score goes to the team the membership names at the moment of each send.
TEST_F(TeamRequests, EachSendReadsTheTeamIdAnew) {
    const TeamData first = MakeTeam("Ink");
    const TeamData second = MakeTeam("Iota");
    auto handler = TeamHandler();
    SendTeam(*handler, Kind::JoinTeam, first);
    // The handler only delivers the answer's text and the membership is stored by hand here,
    // giving the score request a team id to read.
    membership->SetState(nlohmann::json::parse(answers.back().text).get<TeamStateData>());
    server->ClearJournal();
    // Only the first score send fails with 500. The second reaches the server's own logic, and its
    // refusal ends the request.
    server->SetFault(Endpoint::TeamScore, StatusFault(500, 1, false));
    // The team argument is empty, so the ids seen in the paths below can only come from the
    // membership row.
    runner_.StartRoutine(handler->SendRequest(
        Kind::UpdateScore, [this](RequestResult r, const std::string& text) { answers.push_back({r, text}); }, 30, {},
        "", false));
    const std::size_t before = answers.size();
    // The fine step of 0.01 stops the loop soon after the first send, well inside the half-second
    // wait, so the row can be changed before the repeat is built.
    ASSERT_TRUE(StepUntil([&] { return server->Journal().size() == 1; }, {.frames = 0, .dt = 0.01f, .realSeconds = 20}));
    TeamStateData moved = membership->GetState();
    // The copied row holds its team through a pointer. Putting a new TeamInfo in its place changes
    // the copy without editing the object the pointer referred to before.
    moved.teamInfo = std::make_shared<TeamInfo>(*second.teamInfo);
    membership->SetState(moved);
    ASSERT_TRUE(StepUntil([&] { return answers.size() > before; }, {.frames = 0, .dt = 0.05f, .realSeconds = 20}));
    const auto journal = server->Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].path, "/teams/" + first.id + "/score");
    EXPECT_EQ(journal[1].path, "/teams/" + second.id + "/score");
    // The server refuses a score for a team the player is not in: not retried.
    EXPECT_EQ(answers.back().result, RequestResult::OkWithErrorInside);
    EXPECT_NE(answers.back().text.find("not in team " + second.id), std::string::npos) << answers.back().text;
}

}  // namespace
