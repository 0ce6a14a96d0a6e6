/*
 * These tests drive the item group model over rows and inventory states they write themselves,
 * then check the groups of the shipped data. A group is either an upgrade ladder, whose items are
 * levels, or a pack, one of whose items carries the price. The fixture writes its rows first and
 * starts the models afterwards. Later changes made by SQL reach the models only when the matching
 * signal is dispatched with the table or state name. Many checks come in pairs, the returned value
 * and the log, because a wrong question is answered with an empty value plus an error or a
 * warning.
 */
#include "economy/groups/ItemGroupConfigModel.h"

#include <gtest/gtest.h>

#include "GroupModelsFixture.h"
#include "economy/catalogue/CategoryConfigModel.h"
#include "platform/engine/Debug.h"

namespace {

using namespace Zintar;

// Its groups cover the awkward cases: two rows sharing the id Dogs, a pack naming an item without
// a catalogue row, and a pack without a price item.
class ItemGroupsTest : public zintar::testing::GroupModelsTest {
protected:
    void SetUp() override {
        GroupModelsTest::SetUp();
        // Only the two rows with itemType 3 can serve as a pack's price. Box, with itemType 2, is
        // there to be passed over.
        Rows("item_config",
             nlohmann::json::array({{{"id", "Dog_1"}, {"category", "Powerup"}},
                                    {{"id", "Dog_2"}, {"category", "Powerup"}},
                                    {{"id", "Dog_3"}, {"category", "Powerup"}},
                                    {{"id", "Hat"}, {"category", "DuskoCostumes"}},
                                    {{"id", "Box"}, {"itemType", 2}},
                                    {{"id", "PackPrice"}, {"itemType", 3}, {"costs", {{{"type", 0}, {"key", "HARD"}, {"value", 30}}}}},
                                    {{"id", "OtherPrice"}, {"itemType", 3}}}));
        // The rows are deliberately not in index order: they run 2, 1, 2, 0. This lets the tests
        // tell table order from index order, and the two rows with index 2 show how a tie is
        // settled. NoPrice leaves its type out and so falls back to Pack.
        Rows("item_group_config",
             nlohmann::json::array(
                 {{{"id", "Dogs"}, {"name", "Dog"}, {"category", "Powerup"}, {"index", 2}, {"type", 1},
                   {"items", {"Dog_1", "Dog_2", "Dog_3"}},
                   {"assets", {{{"id", "unlockImage"}, {"assetType", 0}, {"value", "Images/Dog"}}}},
                   {"restrictions", {{{"type", 2}, {"key", "LEVEL_STARS"}, {"value", 9}}}}},
                  {{"id", "Starter"}, {"name", "Starter pack"}, {"category", "Powerup"}, {"index", 1}, {"type", 0},
                   {"items", {"Box", "Missing", "PackPrice", "OtherPrice"}}},
                  {{"id", "NoPrice"}, {"name", "No price"}, {"category", "DuskoCostumes"}, {"index", 2}, {"items", {"Hat", "Box"}}},
                  {{"id", "Dogs"}, {"name", "Second dogs"}, {"index", 0}, {"type", 0}}}));
        StartGroupModels();
    }
    // The quantity is raised first so that the inventory has an entry whose use flag can be set. A
    // failed ASSERT here returns from this helper only, and the calling test goes on.
    void Own(const std::string& itemId, bool inUse) {
        ASSERT_TRUE(inventory->IncreaseQuantity(itemId, 1));
        ASSERT_TRUE(inventory->SetItemUsability(itemId, inUse));
    }
};

TEST_F(ItemGroupsTest, TheLevelInUseAndTheLevelAfterIt) {
    struct Case {
        std::vector<std::pair<std::string, bool>> owned;  // in inventory order
        std::string used;
        // No value means there is no next level. That differs from an empty string, which the
        // model returns when asked about a pack.
        std::optional<std::string> next;
    };
    const std::vector<Case> cases = {
        {{}, "", std::nullopt},                                       // nothing owned: no level, no next
        {{{"Dog_1", true}, {"Dog_2", false}}, "Dog_1", "Dog_2"},      //
        {{{"Dog_1", false}, {"Dog_2", true}}, "Dog_2", "Dog_3"},      //
        {{{"Dog_3", true}}, "Dog_3", std::nullopt},                   // the last level has no next
        {{{"Dog_1", false}, {"Hat", true}}, "", std::nullopt},        // an item in use of another group
        {{{"Dog_3", true}, {"Dog_1", true}}, "Dog_3", std::nullopt},  // two in use: the first in the inventory
    };
    for (const auto& c : cases) {
        // An empty inventory per case, so its order is the case's.
        Sql(Local(), "UPDATE state SET state_data = '{\"items\":[]}' WHERE state_id = 'inventoryState'");
        // The SQL goes past the inventory model, so this signal is what makes it read the emptied
        // state. Without it the items of the previous case would still be owned.
        statesSignal->Dispatch({"inventoryState"});
        for (const auto& [id, inUse] : c.owned) Own(id, inUse);
        // The capture starts after the inventory has been filled, so the check for an empty log
        // covers only the group model's answers.
        engine::LogCapture log;
        const auto used = groups->GetUsedItemId("Dogs");
        EXPECT_EQ(used, c.used) << c.used;
        // The lookup by id and the one taking a group record must agree.
        EXPECT_EQ(groups->GetUsedItemId(*groups->GetGroup("Dogs")), c.used);
        // The item in use is fed straight back in as the current level. With Dog_1 in use the
        // answer is Dog_2. With an empty id, as when nothing is owned, there is no next level and
        // nothing is logged.
        EXPECT_EQ(groups->GetNextUpgradeItemId(used, "Dogs"), c.next) << c.used;
        EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_EQ(groups->GetNextUpgradeItemId("Hat", "Dogs"), std::nullopt);  // not a level of the group
}

TEST_F(ItemGroupsTest, ThePackPriceIsACopyOfItsFirstPackCostItem) {
    engine::LogCapture log;
    // Starter lists Box, Missing, PackPrice and OtherPrice. Box is of another type and Missing has
    // no row, so PackPrice is the first that fits and OtherPrice is not considered.
    auto price = groups->GetPackCost("Starter");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->id, "PackPrice");  // the entry naming no catalogue row is passed over
    EXPECT_TRUE(log.Entries().empty());
    // The costs are held by pointer, so a shallow copy would let this write reach the catalogue.
    // The price there has to stay 30.
    price->costs[0]->value = 1;
    EXPECT_EQ(items->GetCosts("PackPrice")[0]->value, 30);

    // Hat and Box are both known items, but neither is a pack cost, so the result is null and an
    // error names the group.
    EXPECT_EQ(groups->GetPackCost("NoPrice"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Cannot find a pack cost item for item group with id NoPrice"));
}

TEST_F(ItemGroupsTest, QuestionsAskedOfTheWrongKindOfGroupAreErrors) {
    engine::LogCapture log;
    EXPECT_EQ(groups->GetPackCost("Dogs"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Attempted to get cost for an item group type that is not a pack: Upgrades"));
    // For a pack the optional does hold a value, an empty string, so has_value alone does not tell
    // a caller that there is a next level.
    EXPECT_EQ(groups->GetNextUpgradeItemId("Box", "Starter"), std::optional<std::string>(""));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Attempted to get next item upgrade for an item group of type: Pack"));
    // The log is cleared so that the single error counted below belongs to GetUsedItemId. Box is
    // owned and in use, which shows that the empty answer comes from the group being a pack.
    log.Clear();
    Own("Box", true);
    EXPECT_EQ(groups->GetUsedItemId("Starter"), "");
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Pack"));
}

TEST_F(ItemGroupsTest, AnUnknownGroupIsWarnedAboutByTheStoresQuestionsOnly) {
    engine::LogCapture log;
    // An unknown id gets the same index and type as a record that leaves both out, 1 and Pack, and
    // nothing is logged. A caller cannot tell from these values that the group does not exist.
    EXPECT_EQ(groups->GetIndex("Nobody"), 1);
    EXPECT_EQ(groups->GetItemGroupType("Nobody"), ItemGroupConfigType::Pack);
    EXPECT_TRUE(groups->GetItemIds("Nobody").empty());
    EXPECT_TRUE(groups->GetRestrictions("Nobody").empty());
    EXPECT_TRUE(groups->GetAssets("Nobody").empty());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(groups->GetUsedItemId("Nobody"), "");
    EXPECT_EQ(groups->GetNextUpgradeItemId("Dog_1", "Nobody"), std::nullopt);
    EXPECT_EQ(groups->GetPackCost("Nobody"), nullptr);
    // One warning for each of the three calls just above; the five getters before them add none.
    EXPECT_EQ(log.Lines(engine::LogChannel::Warning).size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Cannot find item group with id: Nobody"));
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

TEST_F(ItemGroupsTest, LookupsCopiesAndOwnRows) {
    auto dogs = groups->GetGroup("Dogs");
    ASSERT_NE(dogs, nullptr);
    EXPECT_EQ(dogs->name, "Dog");  // the first of two rows with the id
    // Both the item list and a restriction behind a pointer are changed, so the checks that follow
    // fail if GetGroup copies only the outer record.
    dogs->items.clear();
    dogs->restrictions[0]->value = 0;
    EXPECT_EQ(groups->GetItemIds("Dogs").size(), 3u);
    EXPECT_EQ(groups->GetRestrictions("Dogs")[0]->value, 9);
    EXPECT_EQ(groups->GetItemGroupType("Dogs"), ItemGroupConfigType::Upgrades);
    EXPECT_EQ(groups->GetIndex("Starter"), 1);
    EXPECT_EQ(groups->GetAssets("Dogs")[0].id, "unlockImage");
    // The same address twice shows that GetItemIds returns a reference to a kept list and does not
    // build a new one per call.
    EXPECT_EQ(&groups->GetItemIds("Dogs"), &groups->GetItemIds("Dogs"));

    EXPECT_EQ(groups->GetGroupByName("Starter pack")->id, "Starter");
    // The second row with the id Dogs is hidden from GetGroup but can still be found by name and
    // appears in the full list.
    EXPECT_EQ(groups->GetGroupByName("Second dogs")->index, 0);
    // Names and ids are matched with regard to case.
    EXPECT_EQ(groups->GetGroupByName("starter pack"), nullptr);
    EXPECT_EQ(groups->GetGroup("dogs"), nullptr);

    const auto all = groups->GetAllGroups();
    std::vector<std::string> order;
    for (const auto& group : all) order.push_back(group->name);
    // The list is sorted by index, here 0, 1, 2, 2. Dog and No price tie at 2 and keep their table
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"Second dogs", "Starter pack", "Dog", "No price"}));
    const auto powerups = groups->GetGroupByCategory("Powerup");
    ASSERT_NE(powerups, nullptr);
    EXPECT_EQ(powerups->name, "Dog");  // the first in table order, not by index
    // Unlike GetGroup, this lookup shares the row with the model, so a caller writing through the
    // pointer would change what others read.
    EXPECT_EQ(powerups.get(), all[2].get());  // the model's own row
    EXPECT_EQ(groups->GetGroupByCategory("QuilloCostumes"), nullptr);
}

TEST_F(ItemGroupsTest, HeldRowsSurviveAReload) {
    const auto held = groups->GetGroupByCategory("DuskoCostumes");
    Sql(Local(), "DELETE FROM item_group_config");
    // Deleting the rows changes only the database. The model drops its groups when the signal
    // names the table, while the pointer taken before shares ownership and keeps its row alive.
    configsSignal->Dispatch({"item_group_config"});
    EXPECT_TRUE(groups->GetAllGroups().empty());
    EXPECT_EQ(groups->GetGroupByCategory("DuskoCostumes"), nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->id, "NoPrice");
}

TEST(ItemGroupConfigData, RecordForms) {
    auto group = nlohmann::json::parse(
                     R"({"id":"Dogs","name":"Dog","category":"Powerup","index":2,"type":1,"items":["Dog_1","Dog_2"],)"
                     R"("properties":[{"id":"upgradeable","type":0,"value":"true"}]})")
                     .get<ItemGroupConfigData>();
    EXPECT_EQ(group.GetTableName(), "item_group_config");
    EXPECT_EQ(group.GetId(), "Dogs");
    EXPECT_FALSE(group.IsBlob());
    // The text is compared to the character, spaces and tabs included. The numeric types are
    // printed as names: type 1 of the group as Upgrades, type 0 of the property as Bool.
    EXPECT_EQ(group.ToLogString(),
              "ItemGroupConfigData: Id: Dogs, Name: Dog,  Category: Powerup, Index: 2\n\tType: Upgrades,\n\t"
              "Restrictions: [],\n\tItemIds: [Dog_1,Dog_2]\n\tAssets: [],\n\t"
              "Properties: [[GenericPropertyData: Id=upgradeable, Type=Bool, Value=true]]");
    // The clone and the round trip are compared through their JSON, so a field lost on the way
    // shows up as a difference.
    EXPECT_EQ(group.Clone()->ToJson(), group.ToJson());
    EXPECT_EQ(nlohmann::json(group).get<ItemGroupConfigData>().ToJson(), group.ToJson());
    const auto bare = nlohmann::json::parse(R"({"id":"x"})").get<ItemGroupConfigData>();
    EXPECT_EQ(bare.index, 1);
    EXPECT_EQ(bare.type, ItemGroupConfigType::Pack);
    EXPECT_TRUE(bare.items.empty());
}

// The shipped groups only name items the shipped catalogue has.
class ShippedGroups : public zintar::testing::ModelTest {};

// No rows are written here, so the models read what the database already holds. Each model is
// initialised before the next one that takes it as an argument.
TEST_F(ShippedGroups, EveryGroupResolves) {
    auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
    iap->Init();
    auto items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
    items->Init();
    auto inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
    inventory->Init();
    auto groups = std::make_shared<ItemGroupConfigModel>(db, configsSignal, items, inventory);
    groups->Init();
    CategoryConfigModel categories(db, configsSignal);
    categories.Init();

    const auto all = groups->GetAllGroups();
    ASSERT_FALSE(all.empty());
    // These flags keep the loop from passing without having tested anything: the data must contain
    // at least one upgrade group and one pack of several items.
    bool upgrades = false, pack = false;
    engine::LogCapture log;
    for (const auto& group : all) {
        EXPECT_FALSE(group->items.empty()) << group->id;
        EXPECT_NE(categories.GetName(group->category), "") << group->id;
        for (const auto& itemId : group->items) EXPECT_NE(items->GetItem(itemId), nullptr) << group->id << "/" << itemId;
        if (group->type == ItemGroupConfigType::Upgrades) {
            upgrades = true;
            // Every level of an upgrade group must share the category of the group itself.
            for (const auto& itemId : group->items) EXPECT_EQ(items->GetCategory(itemId), group->category) << itemId;
        } else if (group->items.size() > 1) {
            // A pack of a single item is exempt; only one with two or more items needs a pack cost
            // among them.
            pack = true;
            EXPECT_NE(groups->GetPackCost(group->id), nullptr) << group->id;
        }
    }
    EXPECT_TRUE(upgrades);
    EXPECT_TRUE(pack);
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

}  // namespace
