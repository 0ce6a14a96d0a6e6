// The match record on a real game database: a match's start and end, what the
// end writes to the player's progress, the level's row and the match row, the
// refusals, the score, progress and seed operations, and the earnings.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/economy/GameElementListExtensions.h"
#include "contracts/server/ISyncService.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Debug.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {
namespace {

using Progress = GameBase::LevelProgress;

// The refusal tests search the captured log for this exact text, so rewording the message in the
// model breaks them.
constexpr const char* kNotStarted =
    "Tried to end a match when status isnt Playing or Paused, make sure a match has been started.";

// Keeps the level reports in the order they arrive; the rest of the interface is inert, so a test
// sees exactly what the end of a match reports.
class RecordingAnalytics final : public IAnalyticsService {
public:
    struct Report {
        std::string level;
        bool won, firstTime, firstWin;
        std::int32_t score;
        // Lets a test compare the whole list of reports at once, which also catches an extra or a
        // missing report.
        bool operator==(const Report&) const = default;
    };
    std::int64_t Targets() const override { return 0; }
    void Targets(std::int64_t) override {}
    void LogEvent(std::int64_t, const std::string&, const AnalyticsParameters&, bool) override {}
    void LevelReport(const std::string& level, bool won, bool firstTime, bool firstWin, std::int32_t score) override {
        reports.push_back({level, won, firstTime, firstWin, score});
    }
    std::vector<Report> reports;
};

class RecordingSync final : public ISyncService {
public:
    int GetMaxProgress() override { return 0; }
    void ReportMaxProgress(int) override {}
    void SyncData() override { ++syncs; }
    void GetServerTime() override {}
    int syncs = 0;
};

// The match model and the models it writes to share one database, so a test can check a result
// both through a model and through SQL on the tables.
class MatchStateModelTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        currency = std::make_shared<CurrencyStateModel>(db, statesSignal);
        currency->Init();
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        social = std::make_shared<SocialStateModel>(db, statesSignal);
        social->Init();
        match = Model();
    }
    // The signals, models and services are assigned before Init. A second call gives a fresh model
    // over the same database and the same collaborators, which is how a test reads back what an
    // earlier model stored.
    std::shared_ptr<MatchStateModel> Model() {
        auto model = std::make_shared<MatchStateModel>(db, statesSignal);
        model->matchStartSignal = started;
        model->matchEndSignal = ended;
        model->matchScoreUpdateSignal = scoreUpdated;
        model->currencyStateModel = currency;
        model->progressStateModel = progress;
        model->levelStateModel = levels;
        model->socialStateModel = social;
        model->analyticsService = analytics;
        model->syncService = sync;
        model->Init();
        return model;
    }
    int Earned(Currency c) {
        // A negative index means that nothing of this currency was earned in the running match,
        // which reads as 0.
        const int index = GameElementListExtensions::GetIndex(match->CurrenciesEarned(), ToString(c));
        return index < 0 ? 0 : match->CurrenciesEarned()[static_cast<std::size_t>(index)]->value;
    }
    // Plays one match of `level` to `status` with the score and stars the level controller stores.
    void Play(const std::string& level, MatchStatus status, int score, int stars) {
        // The score and progress must be set between the two calls: a start resets the record, and
        // the end writes whatever the record holds at that moment.
        match->StartMatchInLevel(level);
        match->SetScore(score);
        match->SetProgress(Progress::LEVEL_SCORE, score, true);
        match->SetProgress(Progress::LEVEL_STARS, stars, true);
        match->EndMatch(status);
    }
    // Reads the row with SQL, not through the model, so the test sees what was really saved.
    // Before the first ended match the text is empty and the parse would throw, so call this only
    // after an end.
    nlohmann::json StoredMatch() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'matchState'"));
    }
    // The sync mark is stored as a number in its own column, apart from the JSON. The conversion
    // throws when there is no row yet, so a match must have ended first.
    int MatchRowSync() {
        return std::stoi(Scalar(Local(), "SELECT state_sync FROM state WHERE state_id = 'matchState'"));
    }

    std::shared_ptr<CurrencyStateModel> currency;
    std::shared_ptr<ProgressStateModel> progress;
    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<SocialStateModel> social;
    // The recorders and signals are created with the fixture, before SetUp runs, so they already
    // exist when Model() hands them to the match model.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingSync> sync = std::make_shared<RecordingSync>();
    std::shared_ptr<MatchStartSignal> started = std::make_shared<MatchStartSignal>();
    std::shared_ptr<MatchEndSignal> ended = std::make_shared<MatchEndSignal>();
    std::shared_ptr<MatchScoreUpdatedSignal> scoreUpdated = std::make_shared<MatchScoreUpdatedSignal>();
    std::shared_ptr<MatchStateModel> match;
};

// Follows one win through everything an end touches. The order matters to listeners: at the end
// signal they can read the new level result, but the stored match row is still the old one or
// missing.
TEST_F(MatchStateModelTest, AWonMatchReportsStoresTheLevelAddsProgressAndSavesItsRowLast) {
    std::vector<std::string> order;
    // One string is added for each dispatch, so comparing with a list of one also proves that the
    // end is signalled once.
    ended->AddListener([&] {
        // At the end signal the level row is written and the match row not yet.
        order.push_back("end:level score " + std::to_string(levels->GetLevel("3").score) + ", match row " +
                        (Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'matchState'").empty() ? "not saved"
                                                                                               : "saved"));
    });
    std::shared_ptr<MatchStateData> announced;
    // The pointer is kept past the end of the match. It still says Playing afterwards, which shows
    // that later changes to the record do not reach the announced data.
    started->AddListener([&](std::shared_ptr<MatchStateData> data) { announced = data; });

    Play("3", MatchStatus::Won, 90, 3);

    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->levelMatchData->levelConfigId, "3");
    EXPECT_EQ(announced->playersMatchData.size(), 1u);
    EXPECT_EQ(announced->playersMatchData[0].matchStatus, MatchStatus::Playing) << "a copy taken at the start";
    // Both first-time flags are true although the level row exists by now: they describe the state
    // before this end. Level 3 had never been played and was above the highest level won, which
    // was 0.
    EXPECT_EQ(analytics->reports,
              std::vector<RecordingAnalytics::Report>({{"3", true, true, true, 90}}));
    EXPECT_EQ(order, std::vector<std::string>{"end:level score 90, match row not saved"});
    EXPECT_EQ(sync->syncs, 1);

    const LevelStateData level = levels->GetLevel("3");
    EXPECT_EQ(level.status, MatchStatus::Won);
    EXPECT_EQ(levels->GetLevelProgress("3", Progress::LEVEL_STARS)->value, 3);
    EXPECT_EQ(levels->GetLevelProgress("3", Progress::LEVEL_SCORE)->value, 90);
    // The id "3" is read as a number here, so winning it raises the highest level from 0 to 3.
    EXPECT_EQ(progress->GetMaxLevel(), 3);
    EXPECT_EQ(progress->GetTopScore(), 90);
    EXPECT_EQ(progress->GetProgressValue("LEVEL_STARS"), 3);
    EXPECT_EQ(progress->GetProgressValue("LEVEL_SCORE"), 90);

    const nlohmann::json row = StoredMatch();
    EXPECT_EQ(row["levelMatchData"]["levelConfigId"], "3");
    EXPECT_EQ(row["playersMatchData"][0]["score"], 90);
    EXPECT_EQ(row["playersMatchData"][0]["matchStatus"], static_cast<int>(MatchStatus::Won));
    EXPECT_EQ(MatchRowSync(), 1) << "marked Outdated for the next sync";

    // A new model on the same file reads the ended match back.
    auto again = Model();
    EXPECT_EQ(again->GetLevel(), "3");
    EXPECT_EQ(again->MatchStatus(), MatchStatus::Won);
    EXPECT_EQ(again->GetScore(), 90);
    EXPECT_EQ(again->GetProgress(Progress::LEVEL_STARS)->value, 3);
}

TEST_F(MatchStateModelTest, AWeakerReplayLeavesTheLevelRowButStillAddsToTheTotals) {
    Play("2", MatchStatus::Won, 60, 2);
    Play("2", MatchStatus::Won, 30, 1);

    // The replay's 30 is below the stored 60, so the level keeps 60 and 2 stars. The totals
    // checked next are sums over both plays: 60 + 30 = 90 points and 2 + 1 = 3 stars.
    EXPECT_EQ(levels->GetLevel("2").score, 60);
    EXPECT_EQ(levels->GetLevelProgress("2", Progress::LEVEL_STARS)->value, 2);
    // Replays add to the progress totals.
    EXPECT_EQ(progress->GetProgressValue("LEVEL_SCORE"), 90);
    EXPECT_EQ(progress->GetProgressValue("LEVEL_STARS"), 3);
    ASSERT_EQ(analytics->reports.size(), 2u);
    EXPECT_FALSE(analytics->reports[1].firstTime);
    EXPECT_FALSE(analytics->reports[1].firstWin) << "level 2 is not above the highest level won";

    // An equal score is written again (a loss of 0 on a level never played too).
    Play("5", MatchStatus::Lost, 0, 0);
    EXPECT_EQ(levels->GetLevel("5").status, MatchStatus::Lost);
    // A level without a row also reads as score 0, so only counting the rows shows that the loss
    // was really stored.
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state WHERE level_state_id = '5'"), "1");
    EXPECT_EQ(progress->GetMaxLevel(), 2) << "a loss reports no level";
}

// The highest level needs a numeric id. With "event_7" it stays 0 and the win does not count as a
// first win, yet the level row is still written under the id as text.
TEST_F(MatchStateModelTest, AnIdThatIsNoNumberStoresTheMatchWithoutReportingALevel) {
    Play("event_7", MatchStatus::Won, 40, 1);
    EXPECT_EQ(progress->GetMaxLevel(), 0);
    EXPECT_EQ(levels->GetLevel("event_7").score, 40);
    ASSERT_EQ(analytics->reports.size(), 1u);
    EXPECT_FALSE(analytics->reports[0].firstWin);

    // A match without a level writes no level row.
    match->StartMatchWithSeed(12345);
    EXPECT_FALSE(match->GetLevel().has_value());
    match->SetScore(70);
    match->EndMatch(MatchStatus::Won);
    // The one row is that of "event_7" from the start of the test; the seeded match added none.
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state"), "1");
}

TEST_F(MatchStateModelTest, OnlyAPlayedOrPausedMatchEnds) {
    int endings = 0;
    ended->AddListener([&] { ++endings; });
    {
        // Each capture lives in its own block, so the refusals are counted apart and neither block
        // sees the other's message.
        engine::LogCapture log;
        match->EndMatch(MatchStatus::Won);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, kNotStarted)) << "no match was started";
    }
    match->StartMatchInLevel("1");
    // Player() gives access to the live record, so the test can pause the match by setting the
    // status directly. Pause has to be accepted as well as Playing, or a paused match could not be
    // ended.
    match->Player().matchStatus = MatchStatus::Pause;
    match->EndMatch(MatchStatus::Lost);
    {
        engine::LogCapture log;
        match->EndMatch(MatchStatus::Won);
        EXPECT_EQ(log.Count(kNotStarted), 1u) << "the second end only logs";
    }
    // EndMatch was called three times, but only the call on the paused match went through. The two
    // refused ones sent no signal, asked for no sync and did not turn the loss into a win.
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(match->MatchStatus(), MatchStatus::Lost);
    EXPECT_EQ(sync->syncs, 1);
}

TEST_F(MatchStateModelTest, StartingWhileAMatchRunsLogsAndDropsItAndTheRowWaitsForTheEnd) {
    // Puts a finished match in the row first, so the test can tell whether a later start
    // overwrites it.
    Play("1", MatchStatus::Won, 10, 1);
    match->StartMatchInLevel("4");
    match->SetScore(99);
    {
        engine::LogCapture log;
        match->StartMatchInLevel("6");
        // The error is a report and not a refusal: the start of level 6 goes ahead, as the reset
        // record below shows.
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    }
    EXPECT_EQ(match->GetScore(), 0) << "the record was reset";
    // The player list is rebuilt by the start; adding to the old list would leave two players
    // here.
    EXPECT_EQ(match->GetPlayers().size(), 1u);
    EXPECT_EQ(StoredMatch()["levelMatchData"]["levelConfigId"], "1") << "the row keeps the last ended match";
    EXPECT_EQ(levels->GetLevel("4").score, 0) << "the dropped match was never ended";

    // Without a sync request when the model is told not to ask.
    match->SyncDataOnMatchEnd(false);
    match->EndMatch(MatchStatus::Lost);
    // The one request comes from the first match of level 1. The switch was set while level 6 was
    // running and took effect at its end.
    EXPECT_EQ(sync->syncs, 1);
}

TEST_F(MatchStateModelTest, ScoreProgressAndSeedFollowTheirRules) {
    match->StartMatchInLevel("1");
    std::vector<int> updates;
    // The signal carries the score from before the change, so a listener that wants the new one
    // has to ask the model.
    scoreUpdated->AddListener([&](int before) { updates.push_back(before); });
    match->SetScore(80);
    match->SetScore(80);
    match->SetScore(120);
    match->IncreaseScore(5);
    // Four calls give three updates: 0 to 80, nothing for the second 80, 80 to 120, then 120 to
    // 125 through IncreaseScore, which signals as well.
    EXPECT_EQ(updates, (std::vector<int>{0, 80, 120})) << "the score held before; none for the same score";
    EXPECT_EQ(match->GetScore(), 125);

    struct Case {
        int value;
        bool onlyIfHigher;
        bool result;
        int stored;
    };
    // The cases run in this order on one record, each starting from what the last one left. With 3
    // stored, 2 is refused, an equal 3 is accepted, and 1 replaces it only because the flag is
    // off.
    const Case cases[] = {{3, true, true, 3}, {2, true, false, 3}, {3, true, true, 3}, {1, false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(match->SetProgress(Progress::LEVEL_STARS, c.value, c.onlyIfHigher), c.result);
        EXPECT_EQ(match->GetProgress(Progress::LEVEL_STARS)->value, c.stored);
    }
    // Adds to the 1 left by the last case: 1 + 2 = 3.
    EXPECT_TRUE(match->IncreaseProgress(Progress::LEVEL_STARS, 2));
    EXPECT_EQ(match->GetProgress(Progress::LEVEL_STARS)->value, 3);
    EXPECT_EQ(match->GetProgress(Progress::LEVEL_SCORE)->value, 0) << "a missing entry reads as 0";
    EXPECT_EQ(match->Player().progress.size(), 1u) << "reading adds no entry";

    match->StartMatchWithSeed(12345);
    EXPECT_EQ(match->MatchSeed(), 12345);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(match->GetRandValue(0, 1000));
    // Setting the same seed again restarts the sequence, even after eight draws, so the next eight
    // values must equal the first eight.
    match->SetMatchSeed(12345);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(match->GetRandValue(0, 1000), first[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 100; ++i) {
        // Without arguments the draw is a float from 0 up to but not including 1; the check
        // repeats because a single draw would prove little.
        const float v = match->GetRandValue();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    match->StartMatch();
    EXPECT_GE(match->MatchSeed(), 0) << "a fresh seed replaces -1";
}

TEST_F(MatchStateModelTest, EarningsGoToTheBalanceAndToTheMatchAndRefusalsChangeNothing) {
    match->StartMatchInLevel("1");
    EXPECT_TRUE(match->IncreaseCurrencyEarned(Currency::SOFT, 5));
    EXPECT_TRUE(match->IncreaseCurrencyEarned(Currency::SOFT, 2));
    EXPECT_EQ(Earned(Currency::SOFT), 7);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 7);
    {
        engine::LogCapture log;
        EXPECT_FALSE(match->IncreaseCurrencyEarned(Currency::SOFT, -1));
        // Only the match model lets go of the balance. The fixture still holds it, so the amount
        // can be read at the end of the test.
        match->currencyStateModel = nullptr;
        EXPECT_FALSE(match->IncreaseCurrencyEarned(Currency::SOFT, 1));
        // One error for each refusal: the negative amount and the missing balance model.
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 2u);
    }
    // Neither refusal left a trace in the match's own list, which still holds 5 + 2 = 7.
    EXPECT_EQ(Earned(Currency::SOFT), 7);
    // A new match starts with nothing earned; the balance stays the player's.
    match->StartMatchInLevel("1");
    EXPECT_TRUE(match->CurrenciesEarned().empty());
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 7);
}

}  // namespace
}  // namespace Zintar
