// The level rows on a real game database: stored form, copies, progress lookups.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/levels/LevelStateModel.h"

namespace Zintar::testing {
namespace {

using Progress = GameBase::LevelProgress;

// Rows can be written in two ways: through the model, as the game does, or straight into the table
// with Row. Comparing the two sides shows what the model keeps in memory and what it has stored.
class LevelStateTest : public ::zintar::testing::ModelTest {
protected:
    // Each call gives a new model over the same database, so a second call within a test checks
    // what was really stored.
    std::shared_ptr<LevelStateModel> Model() {
        auto model = std::make_shared<LevelStateModel>(db, sharedSignal);
        model->Init();
        return model;
    }
    // Goes past the model, so a model that is already initialised does not see the row until it
    // reloads. The sync mark is 0, and the JSON must not contain a single quote.
    void Row(const std::string& id, const std::string& json) {
        Sql(Local(), "INSERT INTO level_state (level_state_id, level_state_data, level_state_sync) VALUES ('" + id +
                         "', '" + json + "', 0)");
    }
    int Rows() { return std::stoi(Scalar(Local(), "SELECT COUNT(*) FROM level_state")); }
    nlohmann::json Stored(const std::string& id) {
        return nlohmann::json::parse(Scalar(Local(), "SELECT level_state_data FROM level_state WHERE level_state_id = ?", {id}));
    }
    int Sync(const std::string& id) {
        return std::stoi(Scalar(Local(), "SELECT level_state_sync FROM level_state WHERE level_state_id = ?", {id}));
    }
};

TEST_F(LevelStateTest, ALevelNeverPlayedReadsAsAnEmptyRowAndStoresNothing) {
    auto model = Model();
    // A missing level gives a default row that carries the requested id, so callers need no check
    // for existence.
    const auto level = model->GetLevel("L1");
    EXPECT_EQ(level.id, "L1");
    EXPECT_EQ(level.score, 0);
    EXPECT_EQ(level.xpGained, 0);
    EXPECT_EQ(level.status, MatchStatus::Lost);
    EXPECT_TRUE(level.itemsInUse.empty() && level.progress.empty() && level.currenciesEarned.empty() &&
                level.properties.empty());
    // Missing progress comes back as a State element of value 0 and not as null, which is why
    // other tests read its value directly.
    const auto stars = model->GetLevelProgress("L1", Progress::LEVEL_STARS);
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->type, GameElementType::State);
    EXPECT_EQ(stars->key, "LEVEL_STARS");
    EXPECT_EQ(stars->value, 0);
    // Neither of the two reads may leave a row behind; only SetLevel stores one.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(LevelStateTest, SetLevelStoresTheWholeRowMarkedForSyncAndReloads) {
    auto model = Model();
    auto level = model->GetLevel("L2");
    level.score = 1200;
    level.xpGained = 30;
    level.status = MatchStatus::Won;
    level.itemsInUse.emplace_back("DuskoGhost", 1, "costume", true);
    level.progress.push_back(GameElementData::CreateState("LEVEL_STARS", 2));
    level.currenciesEarned.push_back(GameElementData::CreateCurrency(Currency::SOFT, 40));
    level.properties.push_back(GameElementData::CreateState("combo", 3));
    ASSERT_TRUE(model->SetLevel(level));

    // Saving marks the row as Outdated, so it counts as not yet synced.
    EXPECT_EQ(Sync("L2"), static_cast<int>(SyncStatus::Outdated));
    const auto stored = Stored("L2");
    EXPECT_EQ(stored["id"], "L2");
    EXPECT_EQ(stored["score"], 1200);
    // The status is stored as a number, and Won is 4. Changing the enum values would change the
    // meaning of rows already stored.
    EXPECT_EQ(stored["status"], 4);
    EXPECT_EQ(stored["itemsInUse"][0]["itemConfigId"], "DuskoGhost");
    EXPECT_EQ(stored["progress"][0]["key"], "LEVEL_STARS");

    // A fresh model on the same file reads everything back.
    auto reread = Model()->GetLevel("L2");
    // The log text covers the scalar fields and all four lists, so one comparison checks the whole
    // row.
    EXPECT_EQ(reread.ToLogString(), level.ToLogString());
    EXPECT_EQ(Model()->GetLevelProgress("L2", Progress::LEVEL_STARS)->value, 2);
    // A stored row without "LEVEL_SCORE" reads it as 0.
    const auto score = model->GetLevelProgress("L2", Progress::LEVEL_SCORE);
    EXPECT_EQ(score->key, "LEVEL_SCORE");
    // The row's own score of 1200 does not stand in for the missing progress entry.
    EXPECT_EQ(score->value, 0);
}

TEST_F(LevelStateTest, CopiesAreDeepSoChangesWithoutSetLevelStayOutside) {
    Row("L3", R"({"id":"L3","score":10,"progress":[{"type":2,"key":"LEVEL_STARS","value":1}],
                  "itemsInUse":[{"itemConfigId":"Pizza","quantity":2}]})");
    auto model = Model();
    auto copy = model->GetLevel("L3");
    copy.score = 99;
    // Progress entries are held through pointers. A plain copy of the list would share them, and
    // this write would reach the model's row.
    copy.progress[0]->value = 3;
    copy.itemsInUse[0].quantity = 0;
    // The element from a progress lookup is a copy too, so this change is lost.
    model->GetLevelProgress("L3", Progress::LEVEL_STARS)->value = 3;

    const auto again = model->GetLevel("L3");
    EXPECT_EQ(again.score, 10);
    EXPECT_EQ(again.progress[0]->value, 1);
    EXPECT_EQ(again.itemsInUse[0].quantity, 2);
    EXPECT_EQ(Stored("L3")["score"], 10);

    // Storing the copy back unchanged keeps the items in use.
    ASSERT_TRUE(model->SetLevel(model->GetLevel("L3")));
    EXPECT_EQ(Stored("L3")["itemsInUse"][0]["itemConfigId"], "Pizza");
}

TEST_F(LevelStateTest, LookupsTakeTheFirstExactMatch) {
    // The lower-case key comes first with value 3 and must not match. Of the two exact matches the
    // first wins, giving 1 and not 2.
    Row("L4", R"({"id":"L4","progress":[{"type":2,"key":"level_stars","value":3},
                                          {"type":2,"key":"LEVEL_STARS","value":1},
                                          {"type":2,"key":"LEVEL_STARS","value":2}]})");
    // Level ids are case-sensitive as well: "l4" is a row of its own with value 3.
    Row("l4", R"({"id":"l4","progress":[{"type":2,"key":"LEVEL_STARS","value":3}]})");
    auto model = Model();
    EXPECT_EQ(model->GetLevelProgress("L4", Progress::LEVEL_STARS)->value, 1);
    EXPECT_EQ(model->GetLevelProgress("l4", Progress::LEVEL_STARS)->value, 3);
    // The trailing space is not trimmed, so no row matches and the default 0 comes back.
    EXPECT_EQ(model->GetLevelProgress("L4 ", Progress::LEVEL_STARS)->value, 0);
}

TEST_F(LevelStateTest, ASyncOfTheTableReloadsTheRows) {
    auto model = Model();
    // Written after the model was initialised, so the model still answers with the default score.
    Row("L5", R"({"id":"L5","score":7})");
    EXPECT_EQ(model->GetLevel("L5").score, 0);
    // A signal that names only another table does not cause a reload; the next one names
    // level_state and does.
    sharedSignal->Dispatch({"event_state"});
    EXPECT_EQ(model->GetLevel("L5").score, 0);
    sharedSignal->Dispatch({"level_state"});
    EXPECT_EQ(model->GetLevel("L5").score, 7);
}

TEST_F(LevelStateTest, TheLogTextNamesTheStatusAndWritesTheLists) {
    LevelStateData level("L6");
    level.score = 5;
    level.status = MatchStatus::Pause;
    EXPECT_EQ(level.ToLogString(),
              "[LevelSharedData: LevelConfigId=L6, Score=5, XpGained=0, Status=Pause, ItemsInUse=[], Progress=[], "
              "CurrenciesEarned=[], Properties=[]]");
    // No status is named for 9, so the text falls back to the number.
    level.status = static_cast<MatchStatus>(9);
    EXPECT_NE(level.ToLogString().find("Status=9,"), std::string::npos);
}

}  // namespace
}  // namespace Zintar::testing
