// The team service and the membership row against the local game server.
#include "social/teams/TeamSyncService.h"

#include <gtest/gtest.h>

#include <variant>

#include "TeamsFixture.h"
#include "data/models/GeneralParameterConfigData.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Logger.h"
#include "social/teams/RefreshTeamStateCommand.h"
#include "platform/engine/Debug.h"
#include "server/country/RegionalService.h"
#include "server/time/ClockSource.h"
#include "server/time/ServerTime.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;

// Wires a TeamSyncService to the fixture's server, membership row and database, and records what
// it raises: each score in scores, and the number of membership updates in membershipSignals.
// Tests call the service and use Settle to run its promise to an end.
class TeamService : public TeamsTest {
protected:
    void SetUp() override {
        // The base set-up runs first, before its handlers, database and signals are put to use
        // below.
        TeamsTest::SetUp();
        service.teamStateModel = membership;
        service.connectionHandler = TeamHandler();
        service.notificationConnectionHandler = TeamHandler();
        service.topTeamsConnectionHandler = TeamHandler();
        service.routineRunner = std::make_shared<TestRoutineRunner>();
        service.regionalService = std::make_shared<RegionalService>();
        service.regionalService->connectionHandler = Handler(db.get());
        service.regionalService->routineRunner = service.routineRunner;
        service.teamScoreUpdatedSignal = scoreSignal;
        scoreSignal->AddListener([this](int score) { scores.push_back(score); });
        teamStateUpdated->AddListener([this] { ++membershipSignals; });
    }

    // Settles the promise by stepping frames: the value, or the rejection's message.
    template <class T>
    std::variant<T, std::string> Settle(promise::Promise<T> p) {
        // Stays empty while the promise is pending, then holds either the value or the message. T
        // must not be std::string, or the two outcomes could not be told apart.
        std::optional<std::variant<T, std::string>> out;
        p.Then([&](const T& v) { out = v; }).Catch([&](const promise::Error& e) { out = e.Message(); });
        EXPECT_TRUE(StepUntil([&] { return out.has_value(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
        // A timeout is recorded as a failure but does not stop the test; the caller then gets
        // "<pending>", which looks like a rejection with that message.
        return out.value_or(std::string("<pending>"));
    }
    // Joins through the service, so the membership row is filled as well; later calls in a test
    // depend on that. If the join was rejected, std::get throws, which ends the test after the
    // failed check above it.
    TeamStateData Join(const TeamData& team) {
        auto joined = Settle(service.JoinTeam(team.id));
        EXPECT_TRUE(std::holds_alternative<TeamStateData>(joined));
        return std::get<TeamStateData>(joined);
    }

    TeamSyncService service;
    std::shared_ptr<TeamScoreUpdatedSignal> scoreSignal = std::make_shared<TeamScoreUpdatedSignal>();
    std::vector<int> scores;
    int membershipSignals = 0;
    std::shared_ptr<SyncConfigsSignal> configs = std::make_shared<SyncConfigsSignal>();
};

TEST_F(TeamService, JoiningMakesTheAnswerTheStoredMembership) {
    const TeamData team = MakeTeam("Indigo");
    identity->SetPlayerName("Ann");
    engine::LogCapture log;
    const TeamStateData joined = Join(team);
    EXPECT_EQ(joined.teamInfo->id, team.id);
    EXPECT_TRUE(membership->PlayerHasATeam());
    EXPECT_EQ(membership->GetTeamId(), team.id);
    EXPECT_EQ(membership->GetTeamName(), "Indigo");
    EXPECT_EQ(membership->GetTeamCountry(), "DE");
    EXPECT_EQ(membership->GetPlayerName(), "Ann");
    // One join raises the update exactly once, although the whole row was replaced.
    EXPECT_EQ(membershipSignals, 1);
    EXPECT_TRUE(log.Contains("HandleJoinTeamResponse (result=Ok)\nresponse="));
    // The row was saved: a fresh model reads the same membership.
    TeamStateModel reread(db, statesSignal, teamStateUpdated);
    reread.Init();
    EXPECT_EQ(reread.GetTeamId(), team.id);
}

// The service puts 0 in place of an empty id, so the path stays well formed and the server refuses
// it. The rejected join leaves the row without a team and raises nothing.
TEST_F(TeamService, JoiningWithAnEmptyIdAsksForTeamZero) {
    const auto result = Settle(service.JoinTeam(""));
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("no team 0"), std::string::npos);
    EXPECT_EQ(server->Journal().back().path, "/teams/0/players");
    EXPECT_FALSE(membership->PlayerHasATeam());
    EXPECT_EQ(membershipSignals, 0);
}

TEST_F(TeamService, AddingScoreStoresAndRaisesTheTeamsNewScoreButLeavesTheRowAlone) {
    const TeamData team = MakeTeam("Iris");
    Join(team);
    const int rowScore = membership->GetScore();
    // The forced answer of 1250 differs from the 50 that is sent, so the checks below can tell the
    // team's new total from the points added.
    server->SetFault(Endpoint::TeamScore, BodyFault("{\"score\":1250}"));
    const auto result = Settle(service.UpdateTeamScore(50));
    ASSERT_TRUE(std::holds_alternative<int>(result)) << std::get<std::string>(result);
    EXPECT_EQ(std::get<int>(result), 1250);
    EXPECT_EQ(ZRPreferences::GetValue("TeamScore", 0), 1250);
    EXPECT_EQ(scores, std::vector<int>{1250});
    // The total goes to the preferences and the signal only; the membership row keeps the score it
    // had before the call.
    EXPECT_EQ(membership->GetScore(), rowScore);
    EXPECT_EQ(server->Journal().back().query, "score=50");
}

// Both calls need a team id from the membership row. They reject at once, and the empty journal
// shows that the check comes before any send.
TEST_F(TeamService, WithoutATeamScoresAndTopIdsAreRefusedWithoutARequest) {
    const auto score = Settle(service.UpdateTeamScore(50));
    ASSERT_TRUE(std::holds_alternative<std::string>(score));
    EXPECT_EQ(std::get<std::string>(score), "Error : Attempted to update team score before a team was joined");
    const auto top = Settle(service.RefreshTopIds());
    ASSERT_TRUE(std::holds_alternative<std::string>(top));
    EXPECT_EQ(std::get<std::string>(top), TeamSyncService::NoTeamTopIds);
    EXPECT_TRUE(server->Journal().empty());
    EXPECT_TRUE(scores.empty());
}

TEST_F(TeamService, AFailedTeamReadRejectsWithTheStoredScore) {
    // Seeds the last known score. A failed read rejects with that number as text, "300", and
    // raises no score.
    ZRPreferences::SetValue("TeamScore", 300);
    const auto result = Settle(service.GetTeamData("missing"));
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), "300");
    EXPECT_TRUE(scores.empty());

    const TeamData team = MakeTeam("Ivy");
    const auto found = Settle(service.GetTeamData(team.id));
    ASSERT_TRUE(std::holds_alternative<TeamData>(found));
    EXPECT_EQ(std::get<TeamData>(found).teamInfo->name, "Ivy");
    // A successful read overwrites the stored 300 with the new team's score of 0. The default of
    // -1 separates a stored 0 from a missing entry.
    EXPECT_EQ(ZRPreferences::GetValue("TeamScore", -1), 0);
    EXPECT_EQ(scores, std::vector<int>{0});
}

TEST_F(TeamService, SearchAndLeaderboardsReadTheirLists) {
    using Teams = std::vector<TeamData>;
    // A search without matches is fulfilled with an empty list; it is not a rejection.
    const auto none = Settle(service.GetTeamsByName("I"));
    ASSERT_TRUE(std::holds_alternative<Teams>(none));
    EXPECT_TRUE(std::get<Teams>(none).empty());

    const TeamData ink = MakeTeam("Ink");
    // The French team starts with another letter, so it must be missing from the search for "I"
    // but still count among the two top teams.
    MakeTeam("Oak", "FR");
    const auto found = Settle(service.GetTeamsByName("I"));
    ASSERT_EQ(std::get<Teams>(found).size(), 1u);
    EXPECT_EQ(std::get<Teams>(found)[0].id, ink.id);

    engine::LogCapture log;
    const auto top = Settle(service.GetTopTeams(true));
    ASSERT_EQ(std::get<Teams>(top).size(), 2u);
    EXPECT_TRUE(log.Contains("CountryCode :DE"));
    EXPECT_EQ(server->Journal().back().query, "rankChange=True");

    identity->SetPlayerName("Ann");
    // The player list and the top ids are read for the player's own team, so the join has to come
    // first.
    Join(ink);
    const auto players = Settle(service.GetTeamTopPlayers());
    ASSERT_TRUE(std::holds_alternative<std::vector<TeamStateData>>(players));
    ASSERT_EQ(std::get<std::vector<TeamStateData>>(players).size(), 1u);
    EXPECT_EQ(std::get<std::vector<TeamStateData>>(players)[0].playerName, "Ann");

    const auto ids = Settle(service.RefreshTopIds());
    ASSERT_TRUE(std::holds_alternative<TopData>(ids));
    // Only the German team is listed, because the request carries the country of the joined team,
    // DE.
    EXPECT_EQ(std::get<TopData>(ids).topTeams, std::vector<std::string>{ink.id});
    EXPECT_EQ(server->Journal().back().query, "country=DE");
}

TEST_F(TeamService, AnOkAnswerOfTheWrongShapeRejects) {
    // Valid JSON with a good status, but an object where the service reads a list. The shape alone
    // must cause the rejection, and its message names the call.
    server->SetFault(Endpoint::TeamSearch, BodyFault("{\"teams\":[]}"));
    const auto result = Settle(service.GetTeamsByName("I"));
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("GetTeamsByName answer is not the expected record"), std::string::npos);
}

TEST_F(TeamService, TheTimeUntilTheResetCountsToTheNextResetInUniversalTime) {
    struct Case {
        const char* resetTime;
        Data::DateTime utcNow;
        Data::TimeSpan expected;
    };
    using Data::TimeSpan;
    // At 19:00 today's 18:30 is past, so the count runs to tomorrow's: 23 hours 30 minutes.
    // Exactly at 18:30 the result is zero, not a full day. A text that is not a time acts as
    // midnight, so 20:00 leaves 4 hours.
    const Case cases[] = {
        {"18:30:00", {2026, 5, 4, 19, 0, 0}, TimeSpan::FromHours(23) + TimeSpan::FromMinutes(30)},
        {"18:30:00", {2026, 5, 4, 18, 0, 0}, TimeSpan::FromMinutes(30)},
        {"18:30:00", {2026, 5, 4, 18, 30, 0}, TimeSpan()},
        {"00:00:00", {2026, 5, 4, 23, 59, 59}, TimeSpan::FromSeconds(1)},
        {"half past six", {2026, 5, 4, 20, 0, 0}, TimeSpan::FromHours(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resetTime);
        // The parameter is saved before the model is initialised, and model, clock and service are
        // made anew for each case, so no earlier reset time carries over.
        ASSERT_TRUE(db->SaveConfig("general_parameter_config", "TeamsResetTime",
                                   RecordText(GeneralParameterConfigData("TeamsResetTime", "string", c.resetTime))));
        auto parameters = std::make_shared<GeneralParameterConfigModel>(db, configs);
        parameters->Init();
        auto clock = std::make_shared<ServerTime>();
        // Local time three hours ahead: the reset is still counted in universal time.
        clock->SetClockSource(std::make_shared<ManualClockSource>(c.utcNow, TimeSpan::FromHours(3)));
        TeamSyncService timed;
        timed.generalParameters = parameters;
        timed.serverTime = clock;
        timed.PostConstruct();
        // For the first case, 19:00 universal time is 22:00 local. Counting from local time would
        // give 20 hours 30 minutes instead of the expected 23 hours 30 minutes.
        EXPECT_EQ(timed.TimeUntilNextTeamScoreReset(), c.expected);
    }
}

TEST_F(TeamService, TheRowKeepsOnlyAHigherScoreAndRaisesAfterASync) {
    TeamStateData row;
    row.teamInfo->id = "5";
    row.score = 12;
    membership->SetState(row);
    ASSERT_EQ(membershipSignals, 1);
    // A change held only in memory shows whether a later call saved the row.
    membership->GetState().playerName = "unsaved";
    // 10 is below the stored 12, so the score stays. The database still has the empty player name,
    // which shows that the call wrote nothing at all.
    membership->SetScore(10);
    EXPECT_EQ(membership->GetScore(), 12);
    EXPECT_EQ(db->LoadState<TeamStateData>()->playerName, "");
    // 20 is higher, so the row is saved, and a second model reading the database sees it.
    membership->SetScore(20);
    TeamStateModel reread(db, statesSignal, teamStateUpdated);
    reread.Init();
    EXPECT_EQ(reread.GetScore(), 20);
    statesSignal->Dispatch({"teamState"});
    // The count was 1 after SetState. The sync adds one for each of the two live models, which
    // leaves nothing for either SetScore call.
    EXPECT_EQ(membershipSignals, 3);  // both models reloaded the row and raised
}

}  // namespace

namespace {

using namespace Zintar;

// Reuses the service wiring to run the command against the same server, so its effect can be read
// from both the journal and the log.
class RefreshCommand : public TeamService {
protected:
    // Runs the command for the local player's match score; the log it wrote.
    std::unique_ptr<engine::LogCapture> Run(int matchScore, bool answered = false) {
        auto match = std::make_shared<MatchStateModel>(db, statesSignal);
        match->Init();
        match->SetScore(matchScore);
        RefreshTeamStateCommand command;
        command.logger = engine::Logger::Default();
        // The service is a member of the fixture, so the pointer gets a deleter that does nothing;
        // the default one would try to delete an object that was never allocated by itself.
        command.teamSyncService = std::shared_ptr<ITeamSyncService>(&service, [](ITeamSyncService*) {});
        command.teamStateModel = membership;
        command.matchStateModel = match;
        // The capture starts before Execute so that the first message is caught, and it is handed
        // to the caller, who searches it after Run has returned.
        auto log = std::make_unique<engine::LogCapture>();
        command.Execute();
        if (answered) {
            // "Team state score" begins both the success and the failure message, so either
            // outcome ends the wait. Waiting happens only on request, since a command that sends
            // nothing would never write it.
            EXPECT_TRUE(zintar::testing::StepUntil([&] { return log->Contains("Team state score"); },
                                                   {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
        }
        return log;
    }
};

TEST_F(RefreshCommand, AddsAPositiveMatchScoreToThePlayersTeamOnly) {
    auto idle = Run(40);
    EXPECT_TRUE(idle->Contains("RefreshTeamScoreCommand.Execute"));
    EXPECT_TRUE(server->Journal().empty()) << "no team: nothing is sent";

    Join(MakeTeam("Ink"));
    // The join itself was journalled and has to be removed before an empty journal can prove that
    // a score of 0 sends nothing.
    server->ClearJournal();
    Run(0);
    EXPECT_TRUE(server->Journal().empty()) << "no score: nothing is sent";
    auto added = Run(40, true);
    EXPECT_TRUE(added->Contains("Team state score updated successfully :40"));
    EXPECT_EQ(server->Journal().back().query, "score=40");

    // A 404 is not retried, so the failure message comes after a single send.
    server->SetFault(Endpoint::TeamScore, zintar::testing::StatusFault(404));
    auto failed = Run(5, true);
    EXPECT_TRUE(failed->Contains("Team state score update failed"));
}

}  // namespace
