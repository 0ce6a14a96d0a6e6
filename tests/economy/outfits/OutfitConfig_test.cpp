// The outfit rows on a real game database: their stored form, defaults,
// copies and lookups.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/outfits/OutfitConfigModel.h"

namespace Zintar::testing {
namespace {

using Effect = OutfitEffect::Effect;
using Power = PowerupConfigData::Type;

// Reads outfit rows through their model from a real database that starts with an empty outfit
// table. Row() saves the JSON text of one outfit, and Model() loads what is there at that moment,
// so rows must be saved first or announced later through the configs signal. Records come back as
// copies that a caller may change freely. The final test stands apart and checks how an effect's
// value becomes a whole number.
class OutfitConfigTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Sql(Local(), "DELETE FROM outfit_config");
    }
    // The key in the table and the id inside the JSON are given separately, and may differ.
    void Row(const std::string& id, const std::string& json) { ASSERT_TRUE(db->SaveConfig("outfit_config", id, json)); }
    std::shared_ptr<OutfitConfigModel> Model() {
        auto model = std::make_shared<OutfitConfigModel>(db, configsSignal);
        model->Init();
        return model;
    }
};

TEST_F(OutfitConfigTest, ARowReadsItsFieldsAndKeepsDefaultsForMissingKeys) {
    Row("ghost", R"({"id":"ghost","itemConfigId":"DuskoGhost","effects":[
        {"type":1,"power":1,"description":"longer invisibility","value":3.9},
        {"type":2},
        {}]})");
    Row("bare", R"({"id":"bare"})");
    // Nulls are read like missing keys. The table key is "nulls", but the record takes its id from
    // the JSON and so ends up with an empty one.
    Row("nulls", R"({"id":null,"itemConfigId":null,"effects":null})");
    auto model = Model();
    auto all = model->GetAllOutfitConfigs();
    ASSERT_EQ(all.size(), 3u);

    // Rows come back in the order they were saved, which the indexes below rely on.
    const auto& ghost = all[0];
    EXPECT_EQ(ghost.itemConfigId, "DuskoGhost");
    ASSERT_EQ(ghost.effects.size(), 3u);
    EXPECT_EQ(ghost.effects[0].type, Effect::POWER_DURTION);
    EXPECT_EQ(ghost.effects[0].power, Power::INVISIBILITY);
    EXPECT_EQ(ghost.effects[0].description, "longer invisibility");
    // Compared as floats, because 3.9 has no exact binary form.
    EXPECT_FLOAT_EQ(ghost.effects[0].value, 3.9f);
    EXPECT_EQ(ghost.effects[1].type, Effect::GAME_TIME);
    EXPECT_EQ(ghost.effects[1].power, Power::NONE);
    EXPECT_EQ(ghost.effects[2].type, Effect::NONE);
    // An empty effect object still makes an effect, with this text as its default description.
    EXPECT_EQ(ghost.effects[2].description, "effect");
    EXPECT_EQ(ghost.effects[2].value, 0.0f);

    EXPECT_EQ(all[1].itemConfigId, "");
    EXPECT_TRUE(all[1].effects.empty());
    EXPECT_EQ(all[2].id, "");
    EXPECT_EQ(all[2].itemConfigId, "");
}

TEST_F(OutfitConfigTest, TheRecordNamesItsTableTravelsWrappedAndStoresNumbers) {
    OutfitConfigData row;
    row.id = "cute";
    row.itemConfigId = "QuilloCute";
    // The value 10.5 is exact in binary, so the JSON comparison after the round trip can ask for
    // equality.
    row.effects.push_back({Effect::HUNGER_TIME, Power::PIZZA, "more hunger time", 10.5f});
    EXPECT_EQ(row.GetTableName(), "outfit_config");
    EXPECT_EQ(row.GetId(), "cute");
    EXPECT_EQ(row.ToLogString(), "OutfitConfigData");
    EXPECT_TRUE(row.IsBlob());
    const auto json = row.ToJson();
    // Effect and power are stored as their enum numbers, so renumbering either enum would change
    // the meaning of saved rows.
    EXPECT_EQ(json["effects"][0]["type"], 3);
    EXPECT_EQ(json["effects"][0]["power"], 5);
    EXPECT_TRUE(json["effects"][0]["value"].is_number());

    // Written through the database and read back whole.
    Row(row.id, json.dump());
    auto back = Model()->GetOutfitConfigById("cute");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToJson(), json);
}

TEST_F(OutfitConfigTest, CopiesAreDeepAndLookupsTakeTheFirstRowOfAnId) {
    Row("a", R"({"id":"a","itemConfigId":"first","effects":[{"type":2,"value":5}]})");
    // Inserted by plain SQL to get a second row with the same id; the lookup must stay with the
    // first.
    Sql(Local(), R"(INSERT INTO outfit_config VALUES ('a', '{"id":"a","itemConfigId":"second"}'))");
    auto model = Model();
    auto found = model->GetOutfitConfigById("a");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->itemConfigId, "first");
    // An id with other case, or an empty one, gives a null pointer.
    EXPECT_EQ(model->GetOutfitConfigById("A"), nullptr);
    EXPECT_EQ(model->GetOutfitConfigById(""), nullptr);

    // Changes both a copied effect and the copied list, to show that the effects are not shared
    // with the model.
    found->effects[0].value = 99.0f;
    found->effects.clear();
    auto all = model->GetAllOutfitConfigs();
    all[0].itemConfigId = "changed";
    // The model still has its effect; at() would throw if the clear above had reached it.
    EXPECT_EQ(model->GetOutfitConfigById("a")->effects.at(0).value, 5.0f);
    EXPECT_EQ(model->GetAllOutfitConfigs()[0].itemConfigId, "first");

    auto clone = found->Clone();
    EXPECT_EQ(clone->GetId(), "a");
    // Clone returns the base type; the cast to a reference throws if the copy is not an outfit
    // record.
    EXPECT_EQ(dynamic_cast<OutfitConfigData&>(*clone).itemConfigId, "first");
}

TEST_F(OutfitConfigTest, TheModelReloadsWhenTheSyncNamesItsTable) {
    auto model = Model();
    EXPECT_TRUE(model->GetAllOutfitConfigs().empty());
    // Saving a row does not tell the model, which keeps what it loaded in Init.
    Row("late", R"({"id":"late","itemConfigId":"X"})");
    // A sync that names another table must not cause a reload.
    configsSignal->Dispatch({"item_config"});
    EXPECT_TRUE(model->GetAllOutfitConfigs().empty());
    configsSignal->Dispatch({"outfit_config"});
    EXPECT_EQ(model->GetAllOutfitConfigs().size(), 1u);
}

// A stored float and the whole number expected from it.
struct WholeCase {
    float value;
    int whole;
};

TEST(OutfitEffectWholeValue, CutsTowardZeroAndNeverOverflows) {
    // The fraction is dropped, not rounded: 3.9 gives 3 and -2.7 gives -2. NaN gives 0 and values
    // beyond int stop at its limits, because C++ leaves a plain cast of those undefined. The
    // lowest int is written as a subtraction since 2147483648 does not fit in an int.
    const WholeCase cases[] = {{3.9f, 3},     {10.5f, 10},  {-2.7f, -2}, {-0.5f, 0},
                               {0.0f, 0},     {7.0f, 7},    {std::nanf(""), 0},
                               {1e20f, 2147483647}, {-1e20f, -2147483647 - 1}};
    for (const auto& c : cases) {
        OutfitEffect effect;
        effect.value = c.value;
        EXPECT_EQ(effect.WholeValue(), c.whole) << c.value;
    }
}

}  // namespace
}  // namespace Zintar::testing
