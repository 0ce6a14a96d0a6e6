/*
 * Checks the category and collectible models over a database holding a few chosen rows, and then
 * the records and the rank change by themselves. The fixture writes the rows first and initialises
 * the models afterwards, so lookups, list order and defaults are read from what the models loaded.
 * Both models listen to one configs signal, and a later change to a table becomes visible when
 * that signal names it. The record tests need no database: they parse JSON text and compare the
 * log text, the clone and the defaults.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "economy/catalogue/CategoryConfigModel.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/RankChange.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::CategoryConfigData;
using Zintar::CategoryConfigModel;
using Zintar::CollectibleConfigData;
using Zintar::CollectibleConfigModel;
using Zintar::RankChange;

// Works on any range of pointers to records with an id. Order and duplicates are kept, since both
// are under test.
template <class Rows>
std::vector<std::string> Ids(const Rows& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row->id);
    return ids;
}

class CategoriesTest : public zintar::testing::CatalogueTest {
protected:
    // The rows must be in the tables before Init, which is when the models load them.
    void SetUp() override {
        CatalogueTest::SetUp();
        // Chosen for the edge cases: two rows share the id Powerup with indexes 0 and 5, and two
        // costume rows share index 2 with Quillo stored before Dusko.
        Rows("category_config",
             nlohmann::json::array({{{"id", "QuilloCostumes"}, {"name", "Quillo"}, {"index", 2}},
                                    {{"id", "Powerup"},
                                     {"name", "Power-ups"},
                                     {"index", 0},
                                     {"restrictions", {{{"type", 2}, {"key", "LEVEL_STARS"}, {"value", 3}}}},
                                     {"assets", {{{"id", "tab"}, {"assetType", 0}, {"value", "Images/Tab"}}}}},
                                    {{"id", "DuskoCostumes"}, {"name", "Dusko"}, {"index", 2}},
                                    {{"id", "Powerup"}, {"name", "Second"}, {"index", 5}}}));
        // Badge and badge differ in case alone, and Stamp carries neither assets nor properties.
        Rows("collectible_config",
             nlohmann::json::array({{{"id", "Stamp"}, {"name", "Stamp"}},
                                    {{"id", "Badge"},
                                     {"name", "Badge"},
                                     {"assets", {{{"id", "rewardImage"}, {"assetType", 0}, {"value", "Images/Badge"}}}},
                                     {"properties", {{{"id", "rare"}, {"type", 0}, {"value", "true"}}}}},
                                    {{"id", "badge"}, {"name", "lower"}}}));
        categories = std::make_unique<CategoryConfigModel>(db, configsSignal);
        categories->Init();
        collectibles = std::make_unique<CollectibleConfigModel>(db, configsSignal);
        collectibles->Init();
    }
    std::unique_ptr<CategoryConfigModel> categories;
    std::unique_ptr<CollectibleConfigModel> collectibles;
};

TEST_F(CategoriesTest, CategoryLookupsAndOrder) {
    EXPECT_EQ(categories->GetName("Powerup"), "Power-ups");  // the first of two rows with the id
    EXPECT_EQ(categories->GetIndex("QuilloCostumes"), 2);
    ASSERT_EQ(categories->GetRestrictions("Powerup").size(), 1u);
    EXPECT_EQ(categories->GetRestrictions("Powerup")[0]->key, "LEVEL_STARS");
    EXPECT_EQ(categories->GetAssets("Powerup")[0].value, "Images/Tab");
    // Comparing addresses shows that a reference to the stored list is returned and not a fresh
    // copy.
    EXPECT_EQ(&categories->GetAssets("Powerup"), &categories->GetAssets("Powerup"));  // the row's own list
    // Sorted by index: 0, 2, 2, 5. The tie keeps the stored order, so Quillo stays ahead of Dusko
    // although its id sorts later. The second Powerup is listed too, even though lookups by id
    // find the first.
    EXPECT_EQ(Ids(categories->GetAllCategories()),
              (std::vector<std::string>{"Powerup", "QuilloCostumes", "DuskoCostumes", "Powerup"}));
    // Two calls give the same record object, so callers share the model's rows and a write through
    // one of these pointers would be seen by the others.
    EXPECT_EQ(categories->GetAllCategories()[0].get(), categories->GetAllCategories()[0].get());
    // A copy from the base is deep.
    auto copy = categories->GetConfig("Powerup");
    // Restrictions are held by pointer. A shallow copy would share this one, and setting it to 0
    // would also change the model's 3.
    copy.restrictions[0]->value = 0;
    EXPECT_EQ(categories->GetRestrictions("Powerup")[0]->value, 3);
}

TEST_F(CategoriesTest, CollectibleLookupsAndOrder) {
    EXPECT_EQ(collectibles->GetName("Badge"), "Badge");
    // Ids are matched with case, so this finds the other row rather than "Badge".
    EXPECT_EQ(collectibles->GetName("badge"), "lower");
    EXPECT_EQ(collectibles->GetAssets("Badge")[0].id, "rewardImage");
    EXPECT_EQ(collectibles->GetProperies("Badge")[0].id, "rare");
    EXPECT_TRUE(collectibles->GetAssets("Stamp").empty());  // no prize picture
    // Ordinal order: upper case before lower case.
    EXPECT_EQ(Ids(collectibles->GetAllCollectible()), (std::vector<std::string>{"Badge", "Stamp", "badge"}));
}

// An unknown id is an ordinary question: text is empty, the index is 0 and lists are empty, with
// nothing logged. The 0 cannot be told from the real index 0 of a category such as Powerup.
TEST_F(CategoriesTest, UnknownIdsAnswerDefaultsSilently) {
    engine::LogCapture log;
    EXPECT_EQ(categories->GetName("Nobody"), "");
    EXPECT_EQ(categories->GetIndex("Nobody"), 0);
    EXPECT_TRUE(categories->GetRestrictions("Nobody").empty());
    EXPECT_TRUE(categories->GetAssets("Nobody").empty());
    EXPECT_EQ(collectibles->GetName("Nobody"), "");
    EXPECT_TRUE(collectibles->GetAssets("Nobody").empty());
    EXPECT_TRUE(collectibles->GetProperies("Nobody").empty());
    EXPECT_TRUE(log.Entries().empty());
}

// Both tables gain a row before any signal is sent, so each count shows which model has reloaded.
TEST_F(CategoriesTest, ReloadOnlyForTheirOwnTables) {
    Rows("category_config", nlohmann::json::array({{{"id", "Doors"}, {"index", 1}}}));
    Rows("collectible_config", nlohmann::json::array({{{"id", "Coin"}}}));
    configsSignal->Dispatch({"category_config"});
    EXPECT_EQ(categories->GetAllCategories().size(), 5u);
    // Coin is already in the table, but the signal named the other one, so this model still holds
    // its 3 rows.
    EXPECT_EQ(collectibles->GetAllCollectible().size(), 3u);
    configsSignal->Dispatch({"collectible_config"});
    // Its own table is named now, and the count goes from 3 to 4.
    EXPECT_EQ(collectibles->GetAllCollectible().size(), 4u);
}

TEST(CatalogueRecords, CategoryAndCollectibleForms) {
    auto category = nlohmann::json::parse(
                        R"({"id":"Powerup","name":"P","index":2,"restrictions":[{"type":1,"key":"FbConnect","value":1}]})")
                        .get<CategoryConfigData>();
    EXPECT_EQ(category.GetTableName(), "category_config");
    EXPECT_EQ(category.GetId(), "Powerup");
    EXPECT_FALSE(category.IsBlob());
    // The numeric type 1 is printed by its name, Item, and the nested restriction brings its own
    // text form.
    EXPECT_EQ(category.ToLogString(),
              "CategoryConfigData: Id: Powerup, Name: P, \n\tIndex: 2\n\t"
              "Restrictions: [[GameElementData: Type=Item, Key=FbConnect, Value = 1]],\n\tAssets: [],\n\tProperties: []");
    // Compared as JSON, so the nested lists are checked by content and not by pointer.
    EXPECT_EQ(category.Clone()->ToJson(), category.ToJson());
    // Fields missing from the JSON take defaults instead of making the parse fail.
    const auto bare = nlohmann::json::parse(R"({"id":"x"})").get<CategoryConfigData>();
    EXPECT_EQ(bare.index, 0);
    EXPECT_EQ(bare.name, "");

    auto collectible =
        nlohmann::json::parse(R"({"id":"Badge","name":"B","assets":[{"id":"rewardImage","assetType":0,"value":"I"}]})")
            .get<CollectibleConfigData>();
    EXPECT_EQ(collectible.GetTableName(), "collectible_config");
    EXPECT_FALSE(collectible.IsBlob());
    EXPECT_EQ(collectible.ToLogString(),
              "CollectibleConfigData: Id:Badge, Name: B, Assets: [[AssetData: Id=rewardImage, Type=Image, Value=I]], "
              "Properties:[]");
    EXPECT_EQ(collectible.Clone()->ToJson(), collectible.ToJson());
}

TEST(RankChange, ChangesAndTextForm) {
    // The arguments run player, previous player, team, previous team. The player moved from 5 to 3
    // while the team stayed at 2, so one question answers true and the other false.
    const RankChange change(3, 5, 2, 2);
    EXPECT_EQ(change.playerRank, 3);
    EXPECT_EQ(change.previousPlayerRank, 5);
    EXPECT_EQ(change.teamRank, 2);
    EXPECT_EQ(change.previousTeamRank, 2);
    EXPECT_TRUE(change.IsPlayerRankChanged());
    EXPECT_FALSE(change.IsTeamRankChanged());
    // The text form puts the team's ranks first, the reverse of the constructor's order.
    EXPECT_EQ(change.ToString(), R"({"teamRank":2,"previousTeamRank":2,"playerRank":3,"previousPlayerRank":5})");
    // A default change has equal ranks on both sides and so reports no movement.
    const RankChange empty;
    EXPECT_FALSE(empty.IsPlayerRankChanged() || empty.IsTeamRankChanged());
    // The text is valid JSON that parses back to an equal change, so it can serve as a stored form
    // as well as a log line.
    const auto back = nlohmann::json::parse(change.ToString()).get<RankChange>();
    EXPECT_EQ(back.ToString(), change.ToString());
    EXPECT_TRUE(RankChange(1, 1, 4, 6).IsTeamRankChanged());
}

}  // namespace
