// The shipped reward and map rows fit together and with the shipped catalogue.
#include <gtest/gtest.h>

#include <set>

#include "../../data/models/ModelFixture.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/rewards/RewardConfigModel.h"

namespace Zintar::testing {
namespace {

// Builds the models for schedules, reward entries, in-app purchases, items and collectibles over
// the fixture's database and checks that the ids they use to point at one another resolve. The
// purchase model is created and initialised before the item model, which takes it as a constructor
// argument. Later checks look ids up in models loaded at the start, and SCOPED_TRACE puts the id
// of the offending schedule or entry into the failure.
class ShippedRewardRows : public ::zintar::testing::ModelTest {};

TEST_F(ShippedRewardRows, EverySchedulesEntriesAndEveryReferenceResolve) {
    auto schedules = std::make_shared<RewardConfigModel>(db, configsSignal);
    schedules->Init();
    auto entries = std::make_shared<RewardItemConfigModel>(db, configsSignal);
    entries->Init();
    auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
    iap->Init();
    auto items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
    items->Init();
    auto collectibles = std::make_shared<CollectibleConfigModel>(db, configsSignal);
    collectibles->Init();

    for (const char* id : {"dailyReward", "gifts"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(schedules->GetById(id));
        EXPECT_GT(entries->GetRewardsLength(id), 0);
    }
    // An Advent schedule must carry exactly one delay, so an empty or a longer list fails here;
    // other types are not held to a length.
    for (const auto& schedule : schedules->GetAllConfigs()) {
        SCOPED_TRACE(schedule.id);
        EXPECT_GT(entries->GetRewardsLength(schedule.id), 0);
        if (schedule.rewardType == RewardType::Advent) {
            EXPECT_EQ(schedule.delays.size(), 1u);
        }
    }
    // insert reports false for an id already in the set, so the second of two equal ids fails
    // while the loop goes on.
    std::set<std::string> ids;
    for (const auto& entry : entries->GetAllConfigs()) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(ids.insert(entry.id).second) << "entry ids are unique";
        EXPECT_TRUE(schedules->GetById(entry.rewardConfigId));
        EXPECT_FALSE(entry.rewards.empty());
        // A state element grants a collectible; every other element names an item.
        for (const auto& reward : entry.rewards)
            if (reward->type == GameElementType::State)
                EXPECT_FALSE(collectibles->GetName(reward->key).empty()) << reward->key;
            else
                EXPECT_TRUE(items->GetItem(reward->key)) << reward->key;
    }
    // Box items name their schedule, the social-connect item its entry.
    for (const auto& item : items->GetAllConfigs()) {
        if (item.itemType == ItemType::Reward) {
            EXPECT_TRUE(schedules->GetById(item.itemTypeKey)) << item.id;
        }
    }
    // ASSERT ends the test when the item is absent, because the next line dereferences it.
    ASSERT_TRUE(items->GetItem("FbConnect"));
    EXPECT_TRUE(entries->GetItemById(items->GetItem("FbConnect")->itemTypeKey));
}

}  // namespace
}  // namespace Zintar::testing
