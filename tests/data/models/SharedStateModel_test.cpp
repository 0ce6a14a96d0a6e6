/*
 * Runs SharedStateModel against a started local database and checks that its in-memory cache and
 * its table stay in step. Two small record types, each with its own table, feed two thin models,
 * and the fixture's helper hands out a model that has already gone through Init. From there the
 * tests write through the model, through the database or with raw SQL, or dispatch table names on
 * the shared-state signal, and then compare the cached records with the stored rows. The sync
 * column is watched as well, since it decides what the next upload picks up.
 */
#include "data/models/SharedStateModel.h"

#include "ModelFixture.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::SyncStatus;
using zintar::testing::ModelTest;

// The JSON keys come from the member names, so the literals in the raw inserts have to spell id,
// score and stars the same way. A key left out keeps its default: '{"id":"L1"}' loads with score 0
// and no stars.
struct LevelResult : Zintar::SharedData<LevelResult> {
    std::string id;
    int score = 0;
    std::vector<int> stars;

    // Has to be spelled out because the two-argument constructor suppresses the implicit one.
    // Reading JSON starts from a default-constructed record, and the defaults for absent keys come
    // from one too.
    LevelResult() = default;
    LevelResult(std::string id, int score) : id(std::move(id)), score(score) {}
    std::string GetTableName() const override { return "level_state"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "Level " + id + " score " + std::to_string(score); }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LevelResult, id, score, stars)
};

class LevelModel final : public Zintar::SharedStateModel<LevelResult> {
public:
    using SharedStateModel::SharedStateModel;
    // Counts the call and then returns the base's own answer, so a test can watch validation
    // without changing its outcome.
    bool ValidateAfterSync() override {
        ++afterSync;
        return SharedStateModel::ValidateAfterSync();
    }
    int afterSync = 0;
};

// Its table is created by hand in the one test that uses it, so the database does not know the
// table at start-up.
struct TeamMember : Zintar::SharedData<TeamMember> {
    std::string id;
    std::string GetTableName() const override { return "team_member_state"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return id; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TeamMember, id)
};

class TeamMemberModel final : public Zintar::SharedStateModel<TeamMember> {
public:
    using SharedStateModel::SharedStateModel;
};

class SharedStateModelTest : public ModelTest {
protected:
    // The model returned has already loaded the rows present at that moment. A test that wants
    // stored rows in the first load must insert them before calling this.
    std::unique_ptr<LevelModel> Model() {
        auto model = std::make_unique<LevelModel>(db, sharedSignal);
        model->Init();
        return model;
    }
    // Reads the sync column straight from the table, past the model. The result is text, hence the
    // comparisons with "1" rather than 1.
    std::string Sync(const std::string& id) {
        return Scalar(Local(), "SELECT level_state_sync FROM level_state WHERE level_state_id = ?", {id});
    }
};

TEST_F(SharedStateModelTest, SaveOfANewIdInsertsAnOutdatedRowAndAnOldIdUpdatesIt) {
    // Opened before the model is built, because the load line is logged while Model() runs.
    engine::LogCapture log;
    auto model = Model();
    EXPECT_EQ(model->Tag(), "LevelModel");
    EXPECT_TRUE(log.Contains("LOAD SHAREDSTATE (LevelModel) got 0 sharedStates:"));
    EXPECT_TRUE(model->Save(LevelResult("L1", 10)));
    EXPECT_EQ(Sync("L1"), "1");
    ASSERT_EQ(model->GetAllSharedState().size(), 1u);
    // Clears the mark the first save left. Without this the "1" checked after the second save
    // could still be the old one, and an update that forgot the mark would pass.
    Sql(Local(), "UPDATE level_state SET level_state_sync = 0");
    EXPECT_TRUE(model->Save(LevelResult("L1", 12)));
    EXPECT_EQ(Sync("L1"), "1");
    EXPECT_EQ(model->GetSharedStateItem("L1")->score, 12);
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state"), "1");
    EXPECT_FALSE(model->GetSharedStateItem("L2"));
}

// After any run of saves the cache is what a reload reads: the table's order (a
// new id last), every row of a repeated id changed, text the row stores in place
// of bytes that are not UTF-8. A save writes its row only: a row written
// past the model shows with the next reload.
TEST_F(SharedStateModelTest, SavesLeaveTheCacheAsAReloadReadsIt) {
    // L2 is stored twice, in second and fourth place, with scores 2 and 22. Saving L2 with 20 has
    // to change both rows, and both cached records with them.
    Sql(Local(), "INSERT INTO level_state VALUES ('L1', '{\"id\":\"L1\",\"score\":1}', 0);"
                 "INSERT INTO level_state VALUES ('L2', '{\"id\":\"L2\",\"score\":2}', 0);"
                 "INSERT INTO level_state VALUES ('L3', '{\"id\":\"L3\",\"score\":3}', 0);"
                 "INSERT INTO level_state VALUES ('L2', '{\"id\":\"L2\",\"score\":22}', 0);");
    auto model = Model();
    // Compares place by place, so a wrong order fails as well as wrong content. ASSERT_EQ leaves
    // only the lambda here: on a size mismatch the loop is skipped and the test carries on with
    // its next step.
    auto same = [&] {
        const auto cached = model->GetAllSharedState();
        const auto stored = db->LoadSharedState<LevelResult>();
        ASSERT_EQ(cached.size(), stored.size());
        for (std::size_t i = 0; i < cached.size(); ++i) {
            EXPECT_EQ(cached[i].id, stored[i].id) << "row " << i;
            EXPECT_EQ(cached[i].score, stored[i].score) << "row " << i;
            EXPECT_EQ(cached[i].stars, stored[i].stars) << "row " << i;
        }
    };
    EXPECT_TRUE(model->Save(LevelResult("L2", 20)));
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state WHERE level_state_id = 'L2' AND level_state_sync = 1"),
              "2");
    same();
    EXPECT_TRUE(model->Save(LevelResult("L4", 4)));
    EXPECT_TRUE(model->Save(LevelResult("L1", 11)));
    same();
    // Takes a row out of the middle, appends L5 and then updates L4, which must keep its place
    // ahead of L5. Both sides then read L1, L2, L2, L4, L5.
    EXPECT_TRUE(model->DeleteSharedState(LevelResult("L3", 0)));
    EXPECT_TRUE(model->Save(LevelResult("L5", 5)));
    EXPECT_TRUE(model->Save(LevelResult("L4", 44)));
    same();
    // The byte FF never occurs in valid UTF-8. The row holds the replacement character instead,
    // bytes EF BF BD, and the cached record has to answer to that id.
    EXPECT_TRUE(model->Save(LevelResult("L\xff", 6)));
    same();
    EXPECT_EQ(model->GetSharedStateItem("L\xef\xbf\xbd")->score, 6);

    Sql(Local(), "INSERT INTO level_state VALUES ('L9', '{\"id\":\"L9\",\"score\":9}', 0);");
    EXPECT_TRUE(model->Save(LevelResult("L1", 12)));
    EXPECT_FALSE(model->GetSharedStateItem("L9"));
    sharedSignal->Dispatch({"level_state"});
    EXPECT_EQ(model->GetSharedStateItem("L9")->score, 9);
    same();
}

// A returned record is a draft until it is saved: the scores 99 and 77 leave cache and table at
// 10, and only Save(*item) makes the new star list current.
TEST_F(SharedStateModelTest, CopiesChangeNeitherCacheNorTable) {
    auto model = Model();
    model->Save(LevelResult("L1", 10));
    auto item = model->GetSharedStateItem("L1");
    item->score = 99;
    item->stars.push_back(3);
    auto all = model->GetAllSharedState();
    all[0].score = 77;
    EXPECT_EQ(model->GetSharedStateItem("L1")->score, 10);
    EXPECT_EQ(db->LoadSharedState<LevelResult>().at(0).score, 10);
    EXPECT_TRUE(model->Save(*item));
    EXPECT_EQ(model->GetSharedStateItem("L1")->stars, std::vector<int>{3});
}

// L5 is written through the database, so the model does not see it until a dispatch names
// level_state. Naming the table twice in one dispatch still validates once: the count is 1, not 2.
TEST_F(SharedStateModelTest, ReloadsAndValidatesOnlyWhenTheSyncNamesItsTable) {
    auto model = Model();
    ASSERT_TRUE(db->SaveSharedState("level_state", "L5", R"({"id":"L5","score":50})"));
    sharedSignal->Dispatch({"event_state"});
    EXPECT_EQ(model->afterSync, 0);
    EXPECT_TRUE(model->GetAllSharedState().empty());
    sharedSignal->Dispatch({"level_state", "level_state"});
    EXPECT_EQ(model->afterSync, 1);
    EXPECT_EQ(model->GetSharedStateItem("L5")->score, 50);
}

// The trigger aborts updates but lets inserts through, so L1 must exist before the save that is
// meant to fail. The cache has to stay at 10; showing 20 would be a value that no reload could
// give.
TEST_F(SharedStateModelTest, FailedSaveKeepsTheCache) {
    auto model = Model();
    model->Save(LevelResult("L1", 10));
    Sql(Local(), "CREATE TRIGGER refuse BEFORE UPDATE ON level_state BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(model->Save(LevelResult("L1", 20)));
    EXPECT_EQ(model->GetSharedStateItem("L1")->score, 10);
}

// The record handed to the delete carries score 0 while the stored one has 1, so the id alone
// picks the row. Clearing empties the cache and the table together, taking the row count from 1 to
// 0.
TEST_F(SharedStateModelTest, DeleteAndClear) {
    auto model = Model();
    model->Save(LevelResult("L1", 1));
    model->Save(LevelResult("L2", 2));
    EXPECT_TRUE(model->DeleteSharedState(LevelResult("L1", 0)));
    EXPECT_FALSE(model->GetSharedStateItem("L1"));
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state"), "1");
    model->OnClearSharedState();
    EXPECT_TRUE(model->GetAllSharedState().empty());
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM level_state"), "0");
}

// Both tables start with a row marked 2. The listed one keeps its 2, while Init of the second
// model registers its table, which sets that row to 1 and so brings it into the next batch of
// outdated data.
TEST_F(SharedStateModelTest, AListedTableIsLeftAloneAndANewOneJoinsTheUploads) {
    Sql(Local(), "INSERT INTO level_state VALUES ('L1', '{\"id\":\"L1\"}', 2);"
                 "CREATE TABLE team_member_state (team_member_state_id TEXT, team_member_state_data TEXT,"
                 " team_member_state_sync INTEGER DEFAULT 3);"
                 "INSERT INTO team_member_state VALUES ('m1', '{\"id\":\"m1\"}', 2);");
    auto levels = Model();
    EXPECT_EQ(Sync("L1"), "2");  // already listed at start-up: registering changes nothing
    TeamMemberModel members(db, sharedSignal);
    members.Init();
    EXPECT_EQ(Scalar(Local(), "SELECT team_member_state_sync FROM team_member_state"), "1");
    EXPECT_EQ(members.GetAllSharedState().size(), 1u);
    EXPECT_EQ(db->GetOutdatedData().listStateData.count("team_member_state"), 1u);
}

}  // namespace
