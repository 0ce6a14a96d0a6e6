// Opening mystery boxes through their signal, on the game's wiring: the drawn
// entry is granted and the box spent; a draw that grants nothing keeps the box
// and announces an empty box; invalid boxes are refused with their error; the
// doubled prize is granted again through the collect path.
#include <gtest/gtest.h>

#include "../rewardservice/RewardWorld.h"
#include "economy/mysterybox/CollectMysteryBoxCommand.h"
#include "contracts/economy/RewardSignals.h"
#include "platform/engine/Random.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"

namespace Zintar::testing {
namespace {

// Drives mystery boxes from the signal to the player's stock. SetUp writes items, reward schedules
// and their entries; Wire() then binds the signals to their commands and gives the player two of
// several items. Open() dispatches a catalogue item, the command draws and grants, and the
// listener collects the announced box in opened. Tests compare that box with the inventory, the
// balances and the claim history. Draws are made predictable by seeding the engine's random
// generator.
class CollectMysteryBoxTest : public RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        CatalogueItem("Gem");
        CatalogueItem("Key");
        // The last argument links the item to the schedule of that id, which is what an opening
        // looks up.
        CatalogueItem("MysteryBox", ItemType::Reward, "box");
        CatalogueItem("LockedBox", ItemType::Reward, "lockedBox");
        // No schedule called "nope" is made, so this item leads to a failed lookup.
        CatalogueItem("NoSchedule", ItemType::Reward, "nope");
        CatalogueItem("DailyBox", ItemType::Reward, "daily");
        Schedule("box", RewardType::MysteryBox, DelayType::None, {});
        Entry("box", "coins", 0, {Coins(25)});
        // Entry coins has no weight and counts as 1 against 3 here, so it takes 1 / (1 + 3) = 0.25
        // of the range and gems takes the rest.
        Entry("box", "gems", 1, {Item("Gem", 3), Hards(2)}, {{"weight", 3.0}});
        // The draw grants nothing until the player owns one Key.
        Schedule("lockedBox", RewardType::MysteryBox, DelayType::None, {},
                 {{"restrictions", nlohmann::json::array({Item("Key", 1)})}});
        Entry("lockedBox", "locked", 0, {Coins(500)});
        // A valid schedule of another type, there to be refused by the box command.
        Schedule("daily", RewardType::Consecutive, DelayType::Days, {1});
        Entry("daily", "day1", 0, {Coins(5)});
    }
    // Each test calls this first, since neither commands nor listener exist before it.
    void Wire() {
        auto& context = Context();
        context.injectionBinder().Bind<OpenMysteryBoxSignal>().ToSingleton();
        context.injectionBinder().Bind<MysteryBoxOpenedSignal>().ToSingleton();
        context.injectionBinder().Bind<DoubleUpMysteryBoxSignal>().ToSingleton();
        context.commandBinder().Bind<OpenMysteryBoxSignal>().To<CollectMysteryBoxCommand>();
        context.commandBinder().Bind<DoubleUpMysteryBoxSignal>().To<DoubleUpMysteryBoxCommand>();
        Get<MysteryBoxOpenedSignal>()->AddListener([this](std::shared_ptr<MysteryBoxData> box) { opened.push_back(box); });
        // Two of each, so a spent box leaves 1 and a kept one leaves 2. The two Gems are the base
        // that later sums start from. Key is left out on purpose, or LockedBox would open at once.
        for (const char* box : {"MysteryBox", "LockedBox", "NoSchedule", "DailyBox", "Gem"})
            Get<InventoryStateModel>()->IncreaseQuantity(box, 2);
    }
    // Passes a copy of the catalogue item. The command runs within Dispatch, so callers can check
    // results on the next line.
    void Open(const std::string& itemId) {
        auto item = Get<ItemConfigModel>()->GetItem(itemId);
        ASSERT_NE(item, nullptr) << itemId;
        Get<OpenMysteryBoxSignal>()->Dispatch(std::make_shared<ItemConfigData>(*item));
    }
    std::vector<std::shared_ptr<MysteryBoxData>> opened;
};

TEST_F(CollectMysteryBoxTest, AnOpenedBoxGrantsTheDrawnEntrySpendsTheBoxAndAnnouncesIt) {
    Wire();
    // Looks at the number this seed gives first, then seeds again so that the command draws the
    // same one. Without the second InitState the command would get the next number and the
    // prediction could fail.
    engine::Random::InitState(3);
    const float r = engine::Random::value();
    const std::string expected = r <= 0.25f ? "coins" : "gems";
    engine::Random::InitState(3);

    Open("MysteryBox");

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->rewardItemId, expected);
    // The coins entry holds one reward, the gems entry holds two.
    EXPECT_EQ(opened[0]->rewards.size(), expected == "coins" ? 1u : 2u);
    EXPECT_EQ(Owned("MysteryBox"), 1);
    EXPECT_EQ(Balance(Currency::SOFT), expected == "coins" ? 25 : 0);
    EXPECT_EQ(Owned("Gem"), expected == "gems" ? 2 + 3 : 2);
    // The claim is filed under the schedule's id, "box", and not under the item's id.
    const auto history = Get<RewardStateModel>()->GetRewardHistory("box");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].rewardItemConfigId, expected);
    EXPECT_TRUE(log.Contains("CollectMysteryBoxCommand: Execute"));
}

TEST_F(CollectMysteryBoxTest, EachDrawFollowsTheWeightsAndSpendsOneBox) {
    Wire();
    // Weights 1 and 3: the first entry for draws up to 0.25.
    int coins = 0, gems = 0;
    for (int seed = 1; seed <= 8; ++seed) {
        engine::Random::InitState(seed);
        const bool first = engine::Random::value() <= 0.25f;
        engine::Random::InitState(seed);
        // Adds one box for each one opened, so after eight rounds the stock must be 2 + 8 - 8 = 2.
        Get<InventoryStateModel>()->IncreaseQuantity("MysteryBox", 1);
        Open("MysteryBox");
        EXPECT_EQ(opened.back()->rewardItemId, first ? "coins" : "gems") << "seed " << seed;
        (first ? coins : gems)++;
    }
    // If all the seeds fell on one entry, the test would say nothing about the other.
    ASSERT_GT(coins, 0) << "the seeds reach both entries";
    ASSERT_GT(gems, 0);
    EXPECT_EQ(Owned("MysteryBox"), 2);
    // Every coins draw pays 25 soft and every gems draw pays 2 hard, so the totals show that no
    // draw was paid twice or lost.
    EXPECT_EQ(Balance(Currency::SOFT), 25 * coins);
    EXPECT_EQ(Balance(Currency::HARD), 2 * gems);
}

TEST_F(CollectMysteryBoxTest, ABoxWhoseDrawGrantsNothingStaysAndIsAnnouncedEmpty) {
    Wire();
    Open("LockedBox");

    // The opening is still announced, with no rewards and no entry id, so listeners get an answer.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0]->rewards.empty());
    EXPECT_TRUE(opened[0]->rewardItemId.empty());
    EXPECT_EQ(Owned("LockedBox"), 2) << "kept for a later opening";
    EXPECT_EQ(Balance(Currency::SOFT), 0);
    // No claim is recorded, so the failed try leaves no trace in the history.
    EXPECT_TRUE(Get<RewardStateModel>()->GetRewardHistory("lockedBox").empty());

    // Once the restriction holds, the box kept opens and is spent.
    Get<InventoryStateModel>()->IncreaseQuantity("Key", 1);
    Open("LockedBox");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->rewardItemId, "locked");
    EXPECT_EQ(Owned("LockedBox"), 1);
    EXPECT_EQ(Balance(Currency::SOFT), 500);
}

TEST_F(CollectMysteryBoxTest, InvalidBoxesAreRefusedWithTheirErrorAndKeepTheBox) {
    Wire();
    struct Case {
        const char* item;
        const char* error;
    };
    // The three cases fail at different points: the item is not a reward, its schedule does not
    // exist, or the schedule has another type. Each message is distinct, so text left from an
    // earlier case cannot satisfy a later one.
    for (const Case& c : {Case{"Gem", "CollectMysteryBoxCommand: CollectMysteryBox - input item is not of reward type : Gem"},
                          Case{"NoSchedule", "CollectMysteryBoxCommand: Cannot find reward with id : nope"},
                          Case{"DailyBox",
                               "CollectMysteryBoxCommand: Attempted to collect mystery box using a reward of a "
                               "different type. Reward Id: daily"}}) {
        SCOPED_TRACE(c.item);
        Open(c.item);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.error));
        EXPECT_EQ(Owned(c.item), 2);
    }
    // A refusal differs from an empty draw: here the listener is not called at all.
    EXPECT_TRUE(opened.empty()) << "nothing is announced";
    EXPECT_TRUE(Get<RewardStateModel>()->GetRewardHistory("daily").empty());
    EXPECT_EQ(Balance(Currency::SOFT), 0);
}

TEST_F(CollectMysteryBoxTest, TheDoubledPrizeIsGrantedAgainThroughTheCollectPath) {
    Wire();
    // Asks for a seed whose draw falls in the gems part of the range; the ASSERT on the entry id
    // below confirms it.
    engine::Random::InitState(SeedDrawingIn(0.25f, 1.0f));
    Open("MysteryBox");
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0]->rewardItemId, "gems");

    // Sends back the very box that was announced, whose rewards are what gets granted again.
    Get<DoubleUpMysteryBoxSignal>()->Dispatch(opened[0]);

    // Two owned from Wire(), 3 from the opening and 3 from doubling make 8.
    EXPECT_EQ(Owned("Gem"), 2 + 3 + 3);
    EXPECT_EQ(Balance(Currency::HARD), 2 + 2);
    EXPECT_EQ(Owned("MysteryBox"), 1) << "doubling spends no box";
    EXPECT_EQ(Get<RewardStateModel>()->GetRewardHistory("box").size(), 1u) << "and records no claim";
}

}  // namespace
}  // namespace Zintar::testing
