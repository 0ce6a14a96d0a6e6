// The reward schedules and entries on a real game database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/rewards/RewardConfigModel.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

// Reads hand-written JSON rows through the two reward configuration models and checks the values,
// defaults, order and copies they hand out. Schedule and Entry save rows into tables that SetUp
// has emptied; Schedules and Entries then build a model that loads them in Init. Rows must be
// saved before the model is built, as no test here dispatches the signal for a reload. The two
// tables meet in rewardConfigId, by which an entry names its schedule.
class RewardConfigTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Sql(Local(), "DELETE FROM reward_config");
        Sql(Local(), "DELETE FROM reward_item_config");
    }
    // The id is passed twice, as the row's key and inside the JSON, and the helper does not check
    // that they agree.
    void Schedule(const std::string& id, const std::string& json) {
        ASSERT_TRUE(db->SaveConfig("reward_config", id, json));
    }
    void Entry(const std::string& id, const std::string& json) {
        ASSERT_TRUE(db->SaveConfig("reward_item_config", id, json));
    }
    std::shared_ptr<RewardConfigModel> Schedules() {
        auto model = std::make_shared<RewardConfigModel>(db, configsSignal);
        model->Init();
        return model;
    }
    std::shared_ptr<RewardItemConfigModel> Entries() {
        auto model = std::make_shared<RewardItemConfigModel>(db, configsSignal);
        model->Init();
        return model;
    }
};

TEST_F(RewardConfigTest, ASchedulesRowReadsItsFieldsAndItsLogText) {
    // The null at the end of restrictions is dropped on reading: two elements in the JSON, one in
    // the model.
    Schedule("gifts", R"({"id":"gifts","rewardType":1,"delayType":2,"delays":[4,8],"socialFactor":1.5,"rvFactor":2,
        "doubleFactor":true,"permanentSocialFactor":true,"restrictions":[{"type":2,"key":"LEVEL","value":3},null]})");
    // A row with nothing but its id shows the defaults: Advent, no delays and no restrictions.
    Schedule("bare", R"({"id":"bare"})");
    auto model = Schedules();
    auto gifts = model->GetById("gifts");
    ASSERT_TRUE(gifts);
    EXPECT_EQ(gifts->rewardType, RewardType::Consecutive);
    EXPECT_EQ(gifts->delayType, DelayType::Minutes);
    EXPECT_EQ(gifts->delays, (std::vector<std::int32_t>{4, 8}));
    ASSERT_EQ(gifts->restrictions.size(), 1u);
    // The restriction's part comes from its own ToString, so this test does not fix that format.
    // Whole factors print without a decimal point, and booleans as True.
    EXPECT_EQ(gifts->ToLogString(),
              "[RewardConfigData: id=gifts, rewardType=Consecutive, delayType=Minutes, delays=[4,8], socialFactor=1.5, "
              "rvFactor=2, doubleFactor=True, permanentSocialFactor=True, restrictions=[" +
                  gifts->restrictions[0]->ToString() + "]]");
    auto bare = model->GetById("bare");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->rewardType, RewardType::Advent);
    EXPECT_TRUE(bare->delays.empty() && bare->restrictions.empty());
    EXPECT_FALSE(bare->IsBlob());

    // Stored form round trip: enumerations as numbers.
    const nlohmann::json json = *gifts;
    EXPECT_EQ(json["rewardType"], 1);
    EXPECT_EQ(json["delayType"], 2);
    // The log text stands in for a comparison field by field, as it lists each field set in the
    // row above.
    EXPECT_EQ(json.get<RewardConfigData>().ToLogString(), gifts->ToLogString());
}

TEST_F(RewardConfigTest, MissingSchedulesAnswerSafely) {
    Schedule("daily", R"({"id":"daily","rewardType":0,"delayType":1,"delays":[1]})");
    auto model = Schedules();
    // Differs from the stored id in case alone, so ids are matched exactly.
    EXPECT_FALSE(model->GetById("Daily"));
    EXPECT_EQ(model->GetRewardType("nothing"), RewardType::Advent);
    EXPECT_EQ(model->GetDelayType("daily"), DelayType::Days);
    EXPECT_EQ(model->GetDelays("daily"), std::vector<std::int32_t>{1});
    // Starts after the lookups above, so the count of 3 below covers just the three getters called
    // from here on.
    engine::LogCapture log;
    EXPECT_TRUE(model->GetDelays("nothing").empty());
    EXPECT_TRUE(model->GetRestrictions("nothing").empty());
    EXPECT_EQ(model->GetDelayType("nothing"), DelayType::None);
    EXPECT_EQ(log.Count("there is no reward schedule \"nothing\""), 3u);
}

TEST_F(RewardConfigTest, CopiesNeverReachIntoTheModelsRows) {
    Schedule("box", R"({"id":"box","restrictions":[{"type":1,"key":"Key","value":1}]})");
    Entry("e1", R"({"id":"e1","rewardConfigId":"box","rewards":[{"type":0,"key":"SOFT","value":50}]})");
    auto schedules = Schedules();
    auto entries = Entries();
    // The lists hold pointers, so copying a list alone would still share its rewards and
    // restrictions. Writing 9 through each getter's result and reading 1 and 50 afterwards shows
    // that the pointed-to objects are copied too.
    schedules->GetById("box")->restrictions[0]->value = 9;
    schedules->GetRestrictions("box")[0]->value = 9;
    entries->GetItemById("e1")->rewards[0]->value = 9;
    entries->GetRewardsForItem("e1")[0]->value = 9;
    entries->GetRewards("box")[0].rewards[0]->value = 9;
    EXPECT_EQ(schedules->GetById("box")->restrictions[0]->value, 1);
    EXPECT_EQ(entries->GetRewardsForItem("e1")[0]->value, 50);
    const RewardItemConfigData copy = *entries->GetItemById("e1");
    RewardItemConfigData clone = *dynamic_cast<RewardItemConfigData*>(copy.Clone().get());
    // Different addresses mean the clone has a reward of its own.
    EXPECT_NE(clone.rewards[0].get(), copy.rewards[0].get());
}

TEST_F(RewardConfigTest, EntriesComeInIndexOrderPerSchedule) {
    // Saved first but expected last: index 2 decides, not the order of saving.
    Entry("d3", R"({"id":"d3","rewardConfigId":"daily","index":2})");
    Entry("g1", R"({"id":"g1","rewardConfigId":"gifts","index":0})");
    Entry("d1", R"({"id":"d1","rewardConfigId":"daily","index":0,"weight":2.5,"rangeMultiplayer":3,
        "allowSocialFactor":true,"allowRVFactor":true,"rewards":[{"type":0,"key":"HARD","value":2}],
        "restrictions":[{"type":2,"key":"LEVEL","value":1}]})");
    Entry("d2", R"({"id":"d2","rewardConfigId":"daily","index":1})");
    // Names no schedule, so it must not be counted among the three entries of "daily".
    Entry("bare", R"({"id":"bare"})");
    auto model = Entries();
    const auto daily = model->GetRewards("daily");
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily[0].id, "d1");
    EXPECT_EQ(daily[1].id, "d2");
    EXPECT_EQ(daily[2].id, "d3");
    EXPECT_EQ(model->GetRewardsLength("daily"), 3);
    EXPECT_EQ(model->GetRewardsLength("none"), 0);
    EXPECT_FLOAT_EQ(daily[0].weight, 2.5f);
    EXPECT_FLOAT_EQ(daily[0].rangeMultiplayer, 3.0f);
    EXPECT_TRUE(daily[0].allowSocialFactor && daily[0].allowRVFactor);
    EXPECT_EQ(daily[0].restrictions.size(), 1u);
    // A rangeMultiplayer missing from the row reads as 1 and not as 0.
    EXPECT_FLOAT_EQ(model->GetItemById("bare")->rangeMultiplayer, 1.0f);
    EXPECT_FALSE(model->GetItemById("missing"));
    // An unknown entry gives an empty list, so a caller can loop over the result without a check.
    EXPECT_TRUE(model->GetRewardsForItem("missing").empty());
    const auto hard = model->GetRewardsForItem("d1");
    ASSERT_EQ(hard.size(), 1u);
    EXPECT_EQ(hard[0]->key, "HARD");
    EXPECT_EQ(hard[0]->value, 2);
}

}  // namespace
}  // namespace Zintar::testing
