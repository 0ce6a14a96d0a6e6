// The reward claims on a real game database, with a hand-driven game clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/rewards/RewardStateModel.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

using Data::DateTime;
using Data::TimeSpan;

// Claims rewards under a clock moved by hand and checks which entry comes next, how claims are
// dated and what is stored. A test saves Schedule and Entries rows, builds Model(), claims, then
// advances the source and asks again. All models share one database and clock, so a second Model()
// call acts as a restart that knows only what was saved. Consecutive schedules go on by one entry,
// Advent schedules by the time passed since the last claim.
class RewardStateTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Sql(Local(), "DELETE FROM reward_config");
        Sql(Local(), "DELETE FROM reward_item_config");
        // Set before any model exists, so each test starts at the source's time, 2026-03-01 10:00.
        clock->SetClockSource(source);
    }
    // The delays are pasted in as JSON text, so a test can pass an empty or overlong list. Type 0
    // is Advent and 1 Consecutive; delayType 0 counts in hours and 1 in days.
    void Schedule(const std::string& id, int type, int delayType, const std::string& delays) {
        ASSERT_TRUE(db->SaveConfig("reward_config", id,
                                   R"({"id":")" + id + R"(","rewardType":)" + std::to_string(type) +
                                       R"(,"delayType":)" + std::to_string(delayType) + R"(,"delays":)" + delays + "}"));
    }
    // Entries "<schedule>-1" ... "<schedule>-<count>" with indexes 1 ... count, stored in reverse.
    void Entries(const std::string& schedule, int count) {
        // Stored backwards so that the order must come from the index: a model that kept the order
        // of storing would start at the last entry.
        for (int i = count; i >= 1; --i) {
            const std::string id = schedule + "-" + std::to_string(i);
            ASSERT_TRUE(db->SaveConfig("reward_item_config", id,
                                       R"({"id":")" + id + R"(","rewardConfigId":")" + schedule + R"(","index":)" +
                                           std::to_string(i) + "}"));
        }
    }
    // Makes fresh models on each call and replaces the schedules and entries fields. A state model
    // built earlier keeps working, because it shares ownership of the ones it was given.
    std::shared_ptr<RewardStateModel> Model() {
        schedules = std::make_shared<RewardConfigModel>(db, configsSignal);
        schedules->Init();
        entries = std::make_shared<RewardItemConfigModel>(db, configsSignal);
        entries->Init();
        auto model = std::make_shared<RewardStateModel>(db, statesSignal, schedules, entries, clock);
        model->Init();
        return model;
    }
    // The clock is set to this local time (UTC, no zone offset) and counts from there.
    void At(const DateTime& local) { clock->Set(clock->ToServerString(local)); }
    // The entry need not be the one NextReward names; some tests claim from the middle to set
    // their starting point.
    void Claim(RewardStateModel& model, const std::string& schedule, const std::string& entry) {
        ASSERT_TRUE(model.ClaimReward(schedule, entry));
    }
    // Reads the row straight from the local database, so it shows what was saved and not what a
    // model holds in memory.
    nlohmann::json Stored() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'rewardState'"));
    }
    // Turns a null answer into a printable text, so a failed comparison stays readable and nothing
    // is dereferenced.
    std::string Next(RewardStateModel& model, const std::string& schedule) {
        auto next = model.NextReward(schedule);
        return next ? next->id : "<none>";
    }

    // GoogleTest makes a new fixture object for each test, so source and clock never carry time
    // over.
    std::shared_ptr<ManualClockSource> source = std::make_shared<ManualClockSource>(DateTime(2026, 3, 1, 10, 0, 0));
    std::shared_ptr<ServerTime> clock = std::make_shared<ServerTime>();
    std::shared_ptr<RewardConfigModel> schedules;
    std::shared_ptr<RewardItemConfigModel> entries;
};

// Without a claim the date is the fixed 2015-01-01 and the index 0. The entries start at 1, so 0
// is not mistaken for a claimed one here.
TEST_F(RewardStateTest, AScheduleNeverClaimedStartsAtItsLowestIndex) {
    Schedule("gifts", 1, 0, "[4]");
    Entries("gifts", 3);
    auto model = Model();
    EXPECT_EQ(Next(*model, "gifts"), "gifts-1");
    EXPECT_EQ(model->GetLastRewardedDate("gifts"), "2015-01-01T00:00:00Z");
    EXPECT_EQ(model->GetLastRewardIndex("gifts"), 0);
    EXPECT_FALSE(model->GetLastReward("gifts"));
    EXPECT_TRUE(model->GetRewardHistory("gifts").empty());
}

TEST_F(RewardStateTest, AClaimIsSavedWithTheClocksServerTime) {
    Schedule("gifts", 1, 0, "[4]");
    Entries("gifts", 3);
    auto model = Model();
    // The sync mark is overwritten first, so the Outdated found below must come from the claim.
    Sql(Local(), "UPDATE state SET state_sync = 0 WHERE state_id = 'rewardState'");
    Claim(*model, "gifts", "gifts-1");
    EXPECT_EQ(StateSync("rewardState"), static_cast<int>(SyncStatus::Outdated));
    const auto stored = Stored();
    ASSERT_EQ(stored["rewards"].size(), 1u);
    EXPECT_EQ(stored["rewards"][0]["rewardItemConfigId"], "gifts-1");
    EXPECT_EQ(stored["rewards"][0]["rewardConfigId"], "gifts");
    EXPECT_EQ(stored["rewards"][0]["rewardDate"], "2026-03-01T10:00:00Z");
    EXPECT_EQ(model->GetLastRewardedDate("gifts"), "2026-03-01T10:00:00Z");
    // A restart reads the claim back.
    EXPECT_EQ(Model()->GetLastReward("gifts")->id, "gifts-1");
}

// The claim takes the running time and not the last value set: 10:00:00 plus 3 hours 20 seconds is
// 13:00:20, and the skipped minute makes it 13:01:20.
TEST_F(RewardStateTest, AClaimIsDatedNowEvenLongAfterTheLastServerTime) {
    Schedule("gifts", 1, 0, "[4]");
    Entries("gifts", 3);
    auto model = Model();
    clock->Set("2026-03-01T10:00:00Z");
    source->Advance(TimeSpan::FromHours(3) + TimeSpan::FromSeconds(20));
    clock->SetSkipTimeForDebug(TimeSpan::FromMinutes(1));
    Claim(*model, "gifts", "gifts-1");
    EXPECT_EQ(model->GetLastRewardedDate("gifts"), "2026-03-01T13:01:20Z");
    // Converted back to local time, the claim is exactly now, so the skipped minute counts on both
    // sides.
    EXPECT_EQ(clock->GetLocalTime() - clock->ToLocal(model->GetLastRewardedDate("gifts")), TimeSpan());
}

// Seven claims go through the schedule once, and the next entry after daily-7 is daily-1 again.
// Claiming that one does not append an eighth claim: the seven old ones go, in memory and in the
// row.
TEST_F(RewardStateTest, AConsecutiveScheduleWrapsAndComingBackStartsAFreshHistory) {
    Schedule("daily", 1, 1, "[1]");
    Entries("daily", 7);
    auto model = Model();
    for (int i = 1; i <= 7; ++i) {
        ASSERT_EQ(Next(*model, "daily"), "daily-" + std::to_string(i));
        Claim(*model, "daily", "daily-" + std::to_string(i));
    }
    EXPECT_EQ(model->GetRewardIndexHistory("daily"), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(model->GetLastRewardIndex("daily"), 7);
    EXPECT_EQ(Next(*model, "daily"), "daily-1");
    Claim(*model, "daily", "daily-1");
    ASSERT_EQ(model->GetRewardHistory("daily").size(), 1u);
    EXPECT_EQ(Stored()["rewards"].size(), 1u);
    EXPECT_EQ(Next(*model, "daily"), "daily-2");
}

TEST_F(RewardStateTest, HistoriesKeepOnlyClaimsWhoseEntryStillBelongsToTheSchedule) {
    Schedule("gifts", 1, 0, "[4]");
    Schedule("box", 4, 3, "[]");
    Entries("gifts", 3);
    Entries("box", 2);
    auto model = Model();
    Claim(*model, "gifts", "gifts-1");
    Claim(*model, "box", "box-2");
    Claim(*model, "gifts", "gifts-2");
    // The claim is accepted, but box-1 belongs to "box", so it must not appear in the history of
    // "gifts".
    Claim(*model, "gifts", "box-1");  // an entry of another schedule
    EXPECT_EQ(model->GetRewardIndexHistory("gifts"), (std::vector<std::int32_t>{1, 2}));
    const auto items = model->GetRewardItemHistory("gifts");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "gifts-2");
    EXPECT_EQ(model->GetLastReward("box")->id, "box-2");

    // The last entry leaves the schedule: the history drops it and the walk restarts.
    Sql(Local(), "DELETE FROM reward_item_config WHERE reward_item_config_id = 'gifts-2'");
    // The row was deleted behind the model's back, so the signal is needed to make it read the
    // table again.
    configsSignal->Dispatch({"reward_item_config"});
    EXPECT_EQ(model->GetRewardIndexHistory("gifts"), std::vector<std::int32_t>{1});
    // The last claim that still counts is gifts-1, and the next entry after it is gifts-3. The
    // step goes to the next existing entry, not to index 1 + 1 = 2, which is gone.
    EXPECT_EQ(Next(*model, "gifts"), "gifts-3");
    Sql(Local(), "DELETE FROM reward_item_config WHERE reward_item_config_id = 'gifts-1'");
    configsSignal->Dispatch({"reward_item_config"});
    // With no valid claim left, the answer is the lowest index that remains, here 3, and the date
    // below falls back to 2015.
    EXPECT_EQ(Next(*model, "gifts"), "gifts-3");
    EXPECT_EQ(model->GetLastRewardedDate("gifts"), "2015-01-01T00:00:00Z");
}

TEST_F(RewardStateTest, AnAdventScheduleJumpsByTheGameDaysPassed) {
    Schedule("advent", 0, 1, "[1]");
    Entries("advent", 24);
    auto model = Model();
    At(DateTime(2026, 3, 1, 10, 0, 0));
    Claim(*model, "advent", "advent-3");

    source->Advance(TimeSpan::FromHours(45));  // 2026-03-03 07:00: 44 hours since the claim by the day start
    EXPECT_EQ(clock->GetLocalTime(), DateTime(2026, 3, 3, 7, 0, 0));
    // 44 hours hold one whole day, so the step is 1: from advent-3 to advent-4.
    EXPECT_EQ(model->RewardSkip("advent"), 1);
    EXPECT_EQ(Next(*model, "advent"), "advent-4");
    source->Advance(TimeSpan::FromHours(24));  // 68 hours
    // Counted from the claim, not from the previous question: 68 hours hold two whole days, and
    // advent-3 plus 2 is advent-5.
    EXPECT_EQ(model->RewardSkip("advent"), 2);
    EXPECT_EQ(Next(*model, "advent"), "advent-5");
    // Before the day start of the claim's next day the advance is still one.
    source->Set(DateTime(2026, 3, 2, 5, 59, 0));
    clock->SetClockSource(source);  // the game clock reads the device clock only when it restarts
    EXPECT_EQ(model->RewardSkip("advent"), 1);
}

TEST_F(RewardStateTest, AnAdventScheduleRunningPastItsEndRestartsAtTheFirstEntry) {
    Schedule("advent", 0, 0, "[2]");
    Entries("advent", 5);
    auto model = Model();
    Claim(*model, "advent", "advent-4");
    source->Advance(TimeSpan::FromHours(3));
    EXPECT_EQ(model->RewardSkip("advent"), 1);  // hours: 3 / 2 = 1
    EXPECT_EQ(Next(*model, "advent"), "advent-5");
    source->Advance(TimeSpan::FromHours(1));
    // 4 hours / 2 = 2, and advent-4 plus 2 would pass the last of the five entries, so the first
    // one is next.
    EXPECT_EQ(model->RewardSkip("advent"), 2);
    EXPECT_EQ(Next(*model, "advent"), "advent-1");
}

// With exactly one delay the step is the whole number of delays passed, but at least 1. A delay of
// zero or below also gives 1 and is not divided by. An Advent schedule with no delay or several
// gives 0 and an error.
TEST_F(RewardStateTest, TheAdvanceCountsWholeUnitsAndNeverLessThanOne) {
    struct Case {
        const char* name;
        int type, delayType;
        const char* delays;
        // Time between the claim and the question.
        double hoursLater;
        int skip;
    };
    const Case cases[] = {
        {"not advent", 1, 0, "[1,2]", 100, 1},
        {"just claimed", 0, 0, "[1]", 0, 1},
        {"minutes count in hours", 0, 2, "[30]", 61, 2},
        {"zero delay", 0, 0, "[0]", 50, 1},
        {"negative delay", 0, 0, "[-2]", 50, 1},
        {"no delay", 0, 0, "[]", 50, 0},
        {"two delays", 0, 0, "[1,1]", 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own schedule "s". The entries need no deleting, since they are
        // saved again under the same ids.
        Sql(Local(), "DELETE FROM reward_config");
        // Must come before Model(), which would otherwise load the claim of the previous case.
        Sql(Local(), "UPDATE state SET state_data = '' WHERE state_id = 'rewardState'");
        source->Set(DateTime(2026, 3, 1, 10, 0, 0));
        // The last case advanced the source. Moving it back reaches the game clock only through
        // SetClockSource, and without it the claim would be dated wrongly.
        clock->SetClockSource(source);
        Schedule("s", c.type, c.delayType, c.delays);
        Entries("s", 3);
        auto model = Model();
        Claim(*model, "s", "s-1");
        // TimeSpan is built from ticks here, so the hours are multiplied as a double first and
        // then cut to a whole number.
        source->Advance(TimeSpan(static_cast<std::int64_t>(c.hoursLater * TimeSpan::TicksPerHour)));
        engine::LogCapture log;
        EXPECT_EQ(model->RewardSkip("s"), c.skip);
        if (c.skip == 0) {
            EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                                     "RewardConfigId s is Advent but has more than one delay or none at all, set to "
                                     "only have one delay value"));
            EXPECT_EQ(Next(*model, "s"), "s-1");  // the last claimed entry again
        }
    }
}

TEST_F(RewardStateTest, AScheduleWithoutARowOrEntriesAnswersSafely) {
    Entries("ghost", 2);
    auto model = Model();
    engine::LogCapture log;
    EXPECT_EQ(model->RewardSkip("ghost"), 0);  // no row: taken as Advent, which needs its one delay
    EXPECT_EQ(Next(*model, "ghost"), "ghost-1");
    EXPECT_EQ(Next(*model, "empty"), "<none>");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "empty has no entries"));
}

TEST_F(RewardStateTest, ADamagedClaimDateCountsFromTheNeverClaimedDate) {
    Schedule("advent", 0, 1, "[1]");
    Entries("advent", 3);
    // Written before Model() is built, because the claims are read from the row when the model
    // starts.
    Sql(Local(), R"(UPDATE state SET state_data = '{"rewards":[{"rewardItemConfigId":"advent-1",
        "rewardConfigId":"advent","rewardDate":"yesterday"}]}' WHERE state_id = 'rewardState')");
    auto model = Model();
    engine::LogCapture log;
    // The unreadable date counts as 2015-01-01, which lies more than 4000 days before the clock's
    // 2026-03-01.
    EXPECT_GT(model->RewardSkip("advent"), 1000);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "\"yesterday\""));
    EXPECT_EQ(Next(*model, "advent"), "advent-1");  // far past the end: the first entry
}

// ResetRewards changes only the claims in memory. The claims of all schedules share one row, so a
// restart brings the old ones back until some claim saves that row.
TEST_F(RewardStateTest, AResetIsForgottenByARestartWithoutAClaim) {
    Schedule("gifts", 1, 0, "[4]");
    Schedule("box", 4, 3, "[]");
    Entries("gifts", 3);
    Entries("box", 2);
    auto model = Model();
    Claim(*model, "gifts", "gifts-1");
    Claim(*model, "box", "box-1");
    model->ResetRewards("gifts");
    EXPECT_TRUE(model->GetRewardHistory("gifts").empty());
    EXPECT_EQ(model->GetRewardHistory("box").size(), 1u);
    EXPECT_EQ(Next(*model, "gifts"), "gifts-1");
    EXPECT_EQ(Model()->GetRewardHistory("gifts").size(), 1u);  // the row still holds the claim

    model->ResetRewards("gifts");
    // A claim on another schedule is enough, since it saves the whole row, including the now
    // missing claims of "gifts".
    Claim(*model, "box", "box-2");  // the next claim writes the reset
    EXPECT_TRUE(Model()->GetRewardHistory("gifts").empty());
    EXPECT_EQ(Model()->GetRewardHistory("box").size(), 2u);
}

// The row is valid JSON but an array and not an object, so the model has no data. ClaimReward then
// returns false and reports it.
TEST_F(RewardStateTest, AnUnreadableRowRefusesClaims) {
    Schedule("gifts", 1, 0, "[4]");
    Entries("gifts", 2);
    Sql(Local(), "UPDATE state SET state_data = '[1,2]' WHERE state_id = 'rewardState'");
    auto model = Model();
    EXPECT_FALSE(model->GetData());
    engine::LogCapture log;
    EXPECT_FALSE(model->ClaimReward("gifts", "gifts-1"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "ClaimReward"));
    // The refused claim must not overwrite the row, so its old content is still there.
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'rewardState'"), "[1,2]");
    // Asking for the next reward works without data and answers as if nothing had been claimed.
    EXPECT_EQ(Next(*model, "gifts"), "gifts-1");
}

TEST_F(RewardStateTest, TheRowsLogTextListsTheClaims) {
    RewardStateData row;
    EXPECT_EQ(row.ToLogString(), "[RewardStateData: rewards=[]]");
    // The three values do not show up in the text: a claim is listed by its type name alone.
    row.rewards.emplace_back("a", "b", "c");
    EXPECT_EQ(row.ToLogString(), "[RewardStateData: rewards=[Zintar.RewardItemData]]");
}

}  // namespace
}  // namespace Zintar::testing
