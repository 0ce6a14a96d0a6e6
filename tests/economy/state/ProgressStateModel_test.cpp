// The progress row over a real game database and a real rank table: levels,
// experience and ranks, top scores, the named counters, State restrictions
// and the after-sync signal.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../catalogue/CatalogueFixture.h"
#include "economy/state/ProgressStateModel.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/Context.h"

namespace Zintar::testing {
namespace {

// Runs ProgressStateModel over a four-step rank table and writes the signals it fires as text into
// one events list, so that a test can check which came and in what order. SetUp starts the rank
// model and attaches the listeners; Model() then gives those same signal objects to a new progress
// model. Tests clear events and call MarkUpdated after their preparation, so that later checks
// concern the call under test. The getters read the model's memory while Stored() reads the
// database, and the two can differ when a save fails.
class ProgressStateTest : public zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The rows must exist before the rank model starts. An experience of 120 lies above 100
        // and below 250, for example, which gives index 1.
        Rows("rank_config", nlohmann::json::array({
                                {{"id", "Freshman"}, {"index", 0}, {"xp", 0}},
                                {{"id", "Sophomore"}, {"index", 1}, {"xp", 100}},
                                {{"id", "Junior"}, {"index", 2}, {"xp", 250}},
                                {{"id", "Senior"}, {"index", 3}, {"xp", 700}},
                            }));
        ranks = std::make_shared<RankConfigModel>(db, configsSignal);
        ranks->Init();
        // The listeners capture the fixture by pointer, so these signals must not be dispatched
        // once the test object is gone.
        firstWin->AddListener([this](int level) { events.push_back("firstWin " + std::to_string(level)); });
        rankUp->AddListener([this](int rank) { events.push_back("rankUp " + std::to_string(rank)); });
        topScore->AddListener([this](int score) { events.push_back("topScore " + std::to_string(score)); });
        social->AddListener([this] { events.push_back("social"); });
    }
    // The signals are fields, not constructor arguments, so they are assigned by hand before Init.
    // The injection test near the end leaves the same wiring to the binder.
    std::unique_ptr<ProgressStateModel> Model() {
        auto model = std::make_unique<ProgressStateModel>(db, statesSignal, ranks);
        model->firstWinInLevelSignal = firstWin;
        model->rankUpSignal = rankUp;
        model->topScoreSignal = topScore;
        model->socialProgressUpdatedSignal = social;
        model->Init();
        return model;
    }
    // Parsing throws if the stored text is not JSON, which fails the test that asked for it.
    static nlohmann::json Stored() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'progressState'"));
    }
    // Moves the sync column away from Outdated behind the model's back, so that the next save
    // becomes visible.
    static void MarkUpdated() { Sql(Local(), "UPDATE state SET state_sync = 3 WHERE state_id = 'progressState'"); }
    static bool IsOutdated() { return StateSync("progressState") == static_cast<int>(SyncStatus::Outdated); }

    std::shared_ptr<RankConfigModel> ranks;
    std::shared_ptr<FirstWinInLevelSignal> firstWin = std::make_shared<FirstWinInLevelSignal>();
    std::shared_ptr<RankUpSignal> rankUp = std::make_shared<RankUpSignal>();
    std::shared_ptr<TopScoreSignal> topScore = std::make_shared<TopScoreSignal>();
    std::shared_ptr<SocialProgressUpdatedSignal> social = std::make_shared<SocialProgressUpdatedSignal>();
    // One list for all four signals keeps their order relative to each other.
    std::vector<std::string> events;
};

TEST_F(ProgressStateTest, AFreshPlayerStartsAtZeroAndAFinishedMatchReachesTheRow) {
    auto model = Model();
    EXPECT_EQ(model->GetMaxLevel(), 0);
    EXPECT_EQ(model->GetXp(), 0);
    EXPECT_EQ(model->GetRank(), 0);
    EXPECT_EQ(model->GetTopScore(), 0);
    EXPECT_TRUE(model->GetState()->progress.empty());
    MarkUpdated();

    // The match end's order: level, score, experience, counters.
    EXPECT_TRUE(model->ReportLevel(3));
    // The second argument asks for the top score signal; with false the score is stored silently.
    EXPECT_TRUE(model->ReportScore(1200, true));
    // 0 + 120 passes the threshold of 100 but not 250, so the rank goes from 0 to 1 and one rankUp
    // is fired.
    EXPECT_TRUE(model->IncreaseXp(120));
    // No kind is given, so the counter becomes a State element, stored as type 2 below.
    EXPECT_TRUE(model->IncreaseProgress("LEVEL_STARS", 2));
    EXPECT_TRUE(model->IncreaseProgress(GameElementData::CreateState("LEVEL_SCORE", 1200)));
    // A replay adds to the counters.
    EXPECT_TRUE(model->IncreaseProgress("LEVEL_STARS", 3));

    // The counter calls fire nothing; the other three events follow the order of the calls.
    EXPECT_EQ(events, (std::vector<std::string>{"firstWin 3", "topScore 1200", "rankUp 1"}));
    EXPECT_TRUE(IsOutdated());
    // LEVEL_STARS is stored as 2 + 3 = 5 in its original place, so the second increase did not add
    // another entry.
    EXPECT_EQ(Stored(), nlohmann::json::parse(R"({"maxLevel": 3, "xp": 120, "topScore": 1200, "rankIndex": 1,
        "progress": [{"type": 2, "key": "LEVEL_STARS", "value": 5}, {"type": 2, "key": "LEVEL_SCORE", "value": 1200}]})"));
    EXPECT_EQ(model->GetState()->ToLogString(),
              "ProgressStateData: Progress:[[GameElementData: Type=State, Key=LEVEL_STARS, Value = 5],"
              "[GameElementData: Type=State, Key=LEVEL_SCORE, Value = 1200]], maxLevel:3, rank:1, xp:120, "
              "topScore:1200");

    // Another start on the same file.
    model.reset();
    auto again = Model();
    EXPECT_EQ(again->GetMaxLevel(), 3);
    EXPECT_EQ(again->GetRank(), 1);
    EXPECT_EQ(again->GetProgressValue("LEVEL_STARS"), 5);
}

TEST_F(ProgressStateTest, LevelsAndScoresOnlyGrowAndAnEqualOneChangesNothing) {
    auto model = Model();
    ASSERT_TRUE(model->ReportLevel(5));
    ASSERT_TRUE(model->ReportScore(500, false));
    MarkUpdated();
    // Drops the "firstWin 5" left by the preparation.
    events.clear();

    // False here means that nothing changed. The same return value also reports a failed save, so
    // a caller cannot tell the two apart from it.
    EXPECT_FALSE(model->ReportLevel(5));
    EXPECT_FALSE(model->ReportLevel(4));
    EXPECT_FALSE(model->ReportScore(500, true));
    EXPECT_FALSE(model->ReportScore(10, true));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(IsOutdated()) << "nothing saved";
    EXPECT_EQ(model->GetMaxLevel(), 5);
    EXPECT_EQ(model->GetTopScore(), 500);

    EXPECT_TRUE(model->ReportScore(600, false));
    EXPECT_TRUE(events.empty()) << "not asked to notify";
    EXPECT_TRUE(IsOutdated());
    EXPECT_EQ(Stored()["topScore"], 600);

    EXPECT_TRUE(model->ReportLevel(6));
    EXPECT_EQ(events, (std::vector<std::string>{"firstWin 6"}));

    // The resets are the way down, since the report calls refuse any lower value.
    EXPECT_TRUE(model->ResetMaxLevel());
    EXPECT_TRUE(model->ResetTopScore());
    EXPECT_EQ(model->GetMaxLevel(), 0);
    EXPECT_EQ(Stored()["topScore"], 0);
}

TEST_F(ProgressStateTest, RanksFollowTheHighestThresholdBelowTheExperienceAndNeverGoDown) {
    struct Step {
        int delta;
        int xpAfter;
        int rankAfter;
        std::vector<std::string> events;
    };
    // Thresholds 0, 100, 250, 700; a threshold equal to the experience does not count.
    const Step steps[] = {
        {0, 0, 0, {}},
        {1, 1, 0, {}},          // the rank of 0, which the player has
        {99, 100, 0, {}},       // 100 is not below 100
        {300, 400, 2, {"rankUp 2"}},  // past two thresholds: one signal, the higher rank
        {-350, 50, 2, {}},      // ranks never go down
        {700, 750, 3, {"rankUp 3"}},
    };
    // One model goes through all the steps, so their order matters: experience runs 0, 1, 100,
    // 400, 50, 750. At 400 the highest threshold below it is 250, which gives index 2; at 50 the
    // table would give 0, but the rank stays at 2.
    auto model = Model();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.delta);
        events.clear();
        MarkUpdated();
        EXPECT_TRUE(model->IncreaseXp(step.delta));
        EXPECT_EQ(model->GetXp(), step.xpAfter);
        EXPECT_EQ(model->GetRank(), step.rankAfter);
        EXPECT_EQ(events, step.events);
        // Every step saves, including the one that adds 0 and those that leave the rank alone.
        EXPECT_TRUE(IsOutdated());
    }
    EXPECT_EQ(Stored()["rankIndex"], 3);

    EXPECT_TRUE(model->ResetXp());
    EXPECT_EQ(model->GetXp(), 0);
    EXPECT_EQ(model->GetRank(), 3) << "resetting experience keeps the rank";

    // No rank lies below 0 experience here, so the rank stays; the row is saved anyway.
    MarkUpdated();
    // True reports the save, not a changed rank: the lowest threshold is 0, which is not below an
    // experience of 0, so the table gives no rank.
    EXPECT_TRUE(model->ResetRank());
    EXPECT_EQ(model->GetRank(), 3);
    EXPECT_TRUE(IsOutdated());
}

TEST_F(ProgressStateTest, ResetRankTakesTheRankTheTableGivesForNoExperience) {
    Sql(Local(), "DELETE FROM rank_config");
    // A threshold of -1 is the one way to get a rank below 0 experience under the strict
    // comparison, so the reset has index 4 to take.
    Rows("rank_config", nlohmann::json::array({{{"id", "Newcomer"}, {"index", 4}, {"xp", -1}}}));
    // The rank model loaded the old rows in SetUp, and this signal makes it read the table again.
    configsSignal->Dispatch({"rank_config"});
    auto model = Model();
    ASSERT_TRUE(model->ResetRank());
    EXPECT_EQ(model->GetRank(), 4);
}

TEST_F(ProgressStateTest, ExperienceBeyond32BitsIsRefusedWithoutChange) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseXp(INT_MAX - 5));
    // Climbing this far passes the last threshold and fires a rankUp, which must not count against
    // the refused call.
    events.clear();
    MarkUpdated();
    engine::LogCapture log;
    // INT_MAX - 5 + 10 would pass the limit by 5, so the addition is refused as a whole instead of
    // stopping at the limit.
    EXPECT_FALSE(model->IncreaseXp(10));
    EXPECT_EQ(model->GetXp(), INT_MAX - 5);
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    EXPECT_FALSE(IsOutdated());
    EXPECT_TRUE(events.empty());
}

TEST_F(ProgressStateTest, ACounterBeyond32BitsIsRefusedWithoutChange) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseProgress("LEVEL_SCORE", INT_MAX - 5));
    MarkUpdated();
    engine::LogCapture log;
    EXPECT_FALSE(model->IncreaseProgress("LEVEL_SCORE", 10));
    EXPECT_EQ(model->GetProgressValue("LEVEL_SCORE"), INT_MAX - 5);
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    EXPECT_FALSE(IsOutdated());
    // Up to the limit is fine, and a counter of another kind under the same key is its own.
    EXPECT_TRUE(model->IncreaseProgress("LEVEL_SCORE", 5));
    EXPECT_EQ(model->GetProgressValue("LEVEL_SCORE"), INT_MAX);
    // Adding 10 to the full State counter would be refused, so success here, with the first entry
    // still at INT_MAX, shows that IncreaseProgress looks for kind and key together.
    EXPECT_TRUE(model->IncreaseProgress(GameElementData::CreateItem("LEVEL_SCORE", 10)));
    EXPECT_EQ(Stored()["progress"][0]["value"], INT_MAX);
}

TEST_F(ProgressStateTest, CountersFoundByKeySetResetAndCopied) {
    auto model = Model();
    // An absent counter gives a null pointer here but 0 from GetProgressValue, so only this call
    // tells a missing counter from one at zero.
    EXPECT_EQ(model->GetProgress("LEVEL_STARS"), nullptr);
    EXPECT_EQ(model->GetProgressValue("LEVEL_STARS"), 0);

    auto granted = GameElementData::CreateState("Chests", 2);
    // The model stores its own copy of the element, so the caller may go on using and changing the
    // one it passed.
    ASSERT_TRUE(model->IncreaseProgress(granted));
    granted->value = 50;  // the caller's element is not the counter
    EXPECT_EQ(model->GetProgressValue("Chests"), 2);
    model->GetProgress("Chests")->value = 9;
    EXPECT_EQ(model->GetProgressValue("Chests"), 2) << "GetProgress is a copy";

    // Set by key: an existing counter keeps its kind; a new one gets the given kind.
    model->SetProgress("Chests", 7, GameElementType::Item);
    // The key alone decides which counter is meant, so the Item kind passed with 7 is ignored for
    // the existing State counter.
    EXPECT_EQ(model->GetProgress("Chests")->type, GameElementType::State);
    EXPECT_EQ(model->GetProgressValue("Chests"), 7);
    model->SetProgress("Keys", 1, GameElementType::Item);
    EXPECT_EQ(model->GetProgress("Keys")->type, GameElementType::Item);

    // Set by element: kind and value both taken.
    model->SetProgress(GameElementData::CreateCurrency(Currency::SOFT, 3));
    // Replaces Keys where it stands, turning Item 1 into Currency 4; the final check shows it
    // still ahead of SOFT.
    model->SetProgress(std::make_shared<GameElementData>(GameElementType::Currency, "Keys", 4));
    EXPECT_EQ(model->GetProgress("Keys")->type, GameElementType::Currency);
    EXPECT_EQ(model->GetProgressValue("Keys"), 4);
    EXPECT_EQ(model->GetProgressValue("SOFT"), 3);

    MarkUpdated();
    EXPECT_FALSE(model->ResetProgress("Missing", 1));
    EXPECT_FALSE(IsOutdated()) << "an absent key saves nothing";
    EXPECT_TRUE(model->ResetProgress("Keys", 0));
    // Resetting by key also sets the kind to State, so the Currency kind given above is lost.
    EXPECT_EQ(model->GetProgress("Keys")->type, GameElementType::State);
    EXPECT_EQ(model->GetProgressValue("Keys"), 0);
    EXPECT_TRUE(IsOutdated());

    EXPECT_EQ(Stored()["progress"], nlohmann::json::parse(R"([{"type": 2, "key": "Chests", "value": 7},
        {"type": 2, "key": "Keys", "value": 0}, {"type": 0, "key": "SOFT", "value": 3}])"));
}

TEST_F(ProgressStateTest, StateRestrictionsCompareTheNamedFieldOrTheCounter) {
    auto model = Model();
    ASSERT_TRUE(model->ReportScore(1000, false));
    ASSERT_TRUE(model->ReportLevel(12));
    // 300 lies between the thresholds 250 and 700, which gives the rank of 2 that the cases below
    // compare with.
    ASSERT_TRUE(model->IncreaseXp(300));
    ASSERT_TRUE(model->IncreaseProgress("LEVEL_STARS", 30));
    struct Case {
        std::shared_ptr<GameElementData> restriction;
        bool holds;
    };
    // A restriction holds when the value is at least the one asked for. A counter that does not
    // exist fails even when 0 is asked for, and elements of another kind fail whatever their key
    // or value.
    const Case cases[] = {
        {GameElementData::CreateState("topScore", 1000), true},
        {GameElementData::CreateState("topScore", 1001), false},
        {GameElementData::CreateState("maxLevel", 12), true},
        {GameElementData::CreateState("maxLevel", 13), false},
        {GameElementData::CreateState("xp", 300), true},
        {GameElementData::CreateState("rank", 2), true},
        {GameElementData::CreateState("rank", 3), false},
        {GameElementData::CreateState("LEVEL_STARS", 30), true},
        {GameElementData::CreateState("LEVEL_STARS", 31), false},
        {GameElementData::CreateState("LEVEL_SCORE", 0), false},  // no such counter
        {GameElementData::CreateItem("topScore", 1), false},
        {GameElementData::CreateCurrency(Currency::SOFT, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(model->VerifyRestriction(c.restriction), c.holds) << c.restriction->ToString();
}

TEST_F(ProgressStateTest, OnlyASyncThatNamesTheRowReloadsItAndAnnouncesTheSocialProgress) {
    auto model = Model();
    ASSERT_TRUE(model->ReportLevel(2));
    events.clear();
    // Written past the model, so the 9 can reach GetMaxLevel only through a reload.
    Sql(Local(), R"(UPDATE state SET state_data = '{"maxLevel": 9}' WHERE state_id = 'progressState')");

    statesSignal->Dispatch({"currencyState"});
    EXPECT_EQ(model->GetMaxLevel(), 2);
    EXPECT_TRUE(events.empty());

    // The row is named twice, yet one "social" event is expected: the signal is fired per sync,
    // not per name.
    statesSignal->Dispatch({"progressState", "progressState"});
    EXPECT_EQ(model->GetMaxLevel(), 9);
    EXPECT_EQ(model->GetXp(), 0) << "missing keys keep the defaults";
    EXPECT_EQ(events, (std::vector<std::string>{"social"}));
}

TEST_F(ProgressStateTest, AFailedSaveIsReportedEvenForANewTopScore) {
    auto model = Model();
    // With the row gone, a save has nothing to update, which makes each later one fail.
    Sql(Local(), "DELETE FROM state WHERE state_id = 'progressState'");
    EXPECT_FALSE(model->ReportScore(10, true));
    EXPECT_EQ(model->GetTopScore(), 10) << "the change stays in memory";
    // The signal is fired although the save failed, so a listener must not take it as proof that
    // the score was stored.
    EXPECT_EQ(events, (std::vector<std::string>{"topScore 10"}));
    EXPECT_FALSE(model->ReportLevel(1));
    EXPECT_FALSE(model->IncreaseXp(1));
    EXPECT_FALSE(model->IncreaseProgress("LEVEL_STARS", 1));
}

TEST_F(ProgressStateTest, AbsentElementsAndAnUnreadableRowAreRefusedLoudly) {
    {
        auto model = Model();
        engine::LogCapture log;
        const std::shared_ptr<GameElementData> none;
        EXPECT_FALSE(model->IncreaseProgress(none));
        // Returns nothing, so the logged error is the only sign of the refusal.
        model->SetProgress(none);
        EXPECT_FALSE(model->VerifyRestriction(none));
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 3u);
        EXPECT_TRUE(model->GetState()->progress.empty());
    }
    // This is valid JSON, but the text "many" stands where a number is expected. That one bad
    // field makes the whole row unreadable.
    Sql(Local(), R"(UPDATE state SET state_data = '{"xp": "many"}' WHERE state_id = 'progressState')");
    auto model = Model();
    ASSERT_FALSE(model->GetState());
    engine::LogCapture log;
    EXPECT_FALSE(model->ReportLevel(1));
    EXPECT_FALSE(model->IncreaseXp(1));
    EXPECT_FALSE(model->ReportScore(1, true));
    EXPECT_FALSE(model->IncreaseProgress("LEVEL_STARS", 1));
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 4u);
    EXPECT_EQ(model->GetXp(), 0);
    // A fresh row has 0 experience and would meet this restriction; without a state it fails.
    EXPECT_FALSE(model->VerifyRestriction(GameElementData::CreateState("xp", 0)));
    // Not even ReportScore, which was asked to notify, fires a signal when there is no state to
    // change.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'progressState'"), R"({"xp": "many"})");
}

TEST_F(ProgressStateTest, InjectedFromAContextWithTheRankTableAndTheSignals) {
    ioc::Context context;
    auto& in = context.injectionBinder();
    // Converted to the interface pointer because the binding is made under IGameDB, not under the
    // concrete database type.
    in.Bind<IGameDB>().ToValue(std::shared_ptr<IGameDB>(db));
    in.Bind<SyncStatesSignal>().ToValue(statesSignal);
    in.Bind<RankConfigModel>().ToValue(ranks);
    in.Bind<FirstWinInLevelSignal>().ToValue(firstWin);
    in.Bind<RankUpSignal>().ToValue(rankUp);
    in.Bind<TopScoreSignal>().ToValue(topScore);
    in.Bind<SocialProgressUpdatedSignal>().ToValue(social);
    in.Bind<ProgressStateModel>().ToSingleton();

    auto model = in.GetInstance<ProgressStateModel>();
    // Nobody calls Init here, so a loaded state shows that the binder ran it while building the
    // model.
    ASSERT_TRUE(model->GetState());
    // 101 is the lowest experience above the threshold of 100, so rank 1 is reached and its event
    // comes before that of the level.
    EXPECT_TRUE(model->IncreaseXp(101));
    EXPECT_TRUE(model->ReportLevel(1));
    EXPECT_EQ(events, (std::vector<std::string>{"rankUp 1", "firstWin 1"}));
}

TEST(ProgressTypeTest, MemberNamesAreTheRestrictionKeys) {
    EXPECT_EQ(ToString(ProgressType::maxLevel), "maxLevel");
    EXPECT_EQ(ToString(ProgressType::rank), "rank");
    EXPECT_EQ(ToString(ProgressType::xp), "xp");
    EXPECT_EQ(ToString(ProgressType::topScore), "topScore");
    // Fixes the number as well as the name: topScore has to keep the value 3 when members are
    // added or moved.
    EXPECT_EQ(static_cast<int>(ProgressType::topScore), 3);
}

}  // namespace
}  // namespace Zintar::testing
