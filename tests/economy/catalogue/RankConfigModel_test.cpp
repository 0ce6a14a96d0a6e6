/*
 * Checks the rank catalogue read from the rank_config table: finding the rank for an amount of
 * experience, listing ranks by index, and reading single fields by id. A test writes the rows
 * first and then builds the model. The rank found by experience is the model's own row, while
 * GetRank and GetRestrictions give copies. The last test checks the record type without a model.
 */
#include "economy/catalogue/RankConfigModel.h"

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::RankConfigData;
using Zintar::RankConfigModel;

class RankConfigModelTest : public zintar::testing::CatalogueTest {
protected:
    std::unique_ptr<RankConfigModel> Model() {
        auto model = std::make_unique<RankConfigModel>(db, configsSignal);
        model->Init();
        return model;
    }
    // The rows are stored as 3, 1, 2, so the ascending order seen later comes from the model and
    // not from the table. The thresholds 0, 100 and 250 rise together with the index.
    void Ranks() {
        Rows("rank_config",
             nlohmann::json::array({{{"id", "Senior"}, {"index", 3}, {"xp", 250}, {"name", "Senior"}},
                                    {{"id", "Rookie"}, {"index", 1}, {"xp", 0}, {"name", "Rookie"}, {"rankUpTextId", "t1"},
                                     {"restrictions", {{{"type", 2}, {"key", "LEVEL_STARS"}, {"value", 3}}}}},
                                    {{"id", "Junior"}, {"index", 2}, {"xp", 100}, {"name", "Junior"}}}));
    }
};

// Reaching a threshold is not enough, it has to be exceeded: 100 is still Rookie and 101 is
// Junior. For the same reason 0 experience has no rank, although Rookie starts at 0. Above the
// last threshold the last rank stays.
TEST_F(RankConfigModelTest, TheRankOfTheHighestThresholdStrictlyBelowTheExperience) {
    Ranks();
    auto model = Model();
    const std::vector<std::pair<int, std::string>> cases = {
        {-5, ""}, {0, ""}, {1, "Rookie"}, {100, "Rookie"}, {101, "Junior"}, {250, "Junior"}, {251, "Senior"}, {1000, "Senior"},
    };
    for (const auto& [xp, expected] : cases) {
        const auto rank = model->GetRankForXp(xp);
        // No rank is a null pointer, turned into the empty id here so that it fits the same table
        // of cases.
        EXPECT_EQ(rank ? rank->id : std::string(), expected) << "xp " << xp;
    }
}

TEST_F(RankConfigModelTest, AnEmptyTableHasNoRank) {
    auto model = Model();
    for (int xp : {0, 1, 1000000}) EXPECT_EQ(model->GetRankForXp(xp), nullptr);
    EXPECT_TRUE(model->GetRanks().empty());
}

TEST_F(RankConfigModelTest, RanksAscendByIndexAndLookupsCopy) {
    Ranks();
    auto model = Model();
    std::vector<std::string> ids;
    for (const auto& rank : model->GetRanks()) ids.push_back(rank->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"Rookie", "Junior", "Senior"}));
    EXPECT_EQ(model->GetRankForXp(1).get(), model->GetRanks().front().get());  // the model's own row

    EXPECT_EQ(model->GetName("Junior"), "Junior");
    EXPECT_EQ(model->GetXp("Senior"), 250);
    EXPECT_EQ(model->GetIndex("Senior"), 3);
    EXPECT_EQ(model->GetRankUpTextId("Rookie"), "t1");
    auto restrictions = model->GetRestrictions("Rookie");
    ASSERT_EQ(restrictions.size(), 1u);
    // The elements are held through pointers, so this shows that GetRestrictions copies the
    // elements and not just the list. GetRank is checked in the same way below.
    restrictions[0]->value = 99;
    EXPECT_EQ(model->GetRestrictions("Rookie")[0]->value, 3);
    auto rank = model->GetRank("Rookie");
    ASSERT_NE(rank, nullptr);
    rank->xp = 500;
    rank->restrictions[0]->value = 98;
    EXPECT_EQ(model->GetXp("Rookie"), 0);
    EXPECT_EQ(model->GetRank("Rookie")->restrictions[0]->value, 3);
    EXPECT_EQ(model->GetRank("rookie"), nullptr);
}

// Each field lookup of an unknown id logs its own warning and then answers a default, so the five
// calls give a count of five. None of them throws or logs an error. GetRank, by contrast, answers
// null for an unknown id.
TEST_F(RankConfigModelTest, FieldLookupsOfAnUnknownIdWarnAndAnswerDefaults) {
    Ranks();
    auto model = Model();
    engine::LogCapture log;
    EXPECT_NO_THROW({
        EXPECT_EQ(model->GetName("Nobody"), "");
        EXPECT_EQ(model->GetXp("Nobody"), 0);
        EXPECT_EQ(model->GetRankUpTextId("Nobody"), "");
        EXPECT_EQ(model->GetIndex("Nobody"), 0);
        EXPECT_TRUE(model->GetRestrictions("Nobody").empty());
    });
    EXPECT_EQ(log.Count("RankConfigModel.GetConfig(id) - Request for config data with illegal id: Nobody"), 5u);
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

TEST(RankConfigData, RecordForms) {
    auto rank = nlohmann::json::parse(
                    R"({"id":"r1","index":2,"name":"Junior","xp":100,"rankUpTextId":"t","restrictions":[{"type":0,"key":"SOFT","value":1}]})")
                    .get<RankConfigData>();
    EXPECT_EQ(rank.GetTableName(), "rank_config");
    EXPECT_EQ(rank.GetId(), "r1");
    EXPECT_FALSE(rank.IsBlob());
    EXPECT_EQ(rank.ToLogString(),
              "RankConfigData: Id:r1, Name: Junior, Xp:100, RankUpTextId:t, Index:2,"
              "Restrictions:[[GameElementData: Type=Currency, Key=SOFT, Value = 1]],Properties:[]");
    auto clone = rank.Clone();
    EXPECT_EQ(clone->ToJson(), rank.ToJson());
    // The restriction has to be a separate object in the clone, which comparing the JSON alone
    // would not show.
    EXPECT_NE(dynamic_cast<RankConfigData&>(*clone).restrictions[0].get(), rank.restrictions[0].get());
    const auto bare = nlohmann::json::parse(R"({"id":"x"})").get<RankConfigData>();
    // A missing index is 0 for a rank, whereas an item defaults to 1.
    EXPECT_EQ(bare.index, 0);
    EXPECT_EQ(bare.xp, 0);
}

}  // namespace
