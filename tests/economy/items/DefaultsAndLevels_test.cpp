// The default unlocks and the hero choice at creation, and the levels of
// upgradeable power-up groups, on a real game database.
#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/Context.h"

namespace Zintar::testing {
namespace {

using Cheaters = GameDefinitions::Cheaters;
using SortOrder = ItemServices::SortOrder;

// StarterTables only writes rows, so each test calls it before Start, which builds the models and,
// when given true, runs the default unlocks. The tests then look at three results: the stored
// unlocks, the stored inventory and the hero held in GameDefinitions.
class DefaultUnlocksTest : public ItemServicesTest {
protected:
    // The same item, Invisibility1, sits in an unlocked group and in a locked one, and both heroes
    // have a costume group, so an unlock can be told apart from a gift of items.
    void StarterTables() {
        Rows("item_config", nlohmann::json::array({Item("DuskoClassic", "DuskoCostumes", 1),
                                                   Item("DuskoPirate", "DuskoCostumes", 2),
                                                   Item("QuilloClassic", "QuilloCostumes", 1),
                                                   Item("Invisibility1", "Powerup", 1)}));
        // The groups that carry "unlockOnStart" are written in the reverse of their indexes (3, 2,
        // 1), so the order of the unlocks shows whether they were sorted. DuskoDefault has the
        // marker as its second property, so a look at the first one alone would miss it. Locked
        // has no marker and must stay out.
        Rows("item_group_config",
             nlohmann::json::array({Group("PowerupsStart", "Powerup", 3, {"Invisibility1"}, {Property("unlockOnStart")}),
                                    Group("QuilloDefault", "QuilloCostumes", 2, {"QuilloClassic"},
                                          {Property("unlockOnStart")}),
                                    Group("DuskoDefault", "DuskoCostumes", 1, {"DuskoClassic", "DuskoPirate"},
                                          {Property("other"), Property("unlockOnStart")}),
                                    Group("Locked", "Powerup", 4, {"Invisibility1"})}));
    }
};

TEST_F(DefaultUnlocksTest, ANewPlayerGetsTheDefaultGroupsBothHeroesCostumesAndPlaysDusko) {
    StarterTables();
    Start(true);
    // Ordered by group index, not by row: DuskoDefault is 1, QuilloDefault 2 and PowerupsStart 3.
    EXPECT_EQ(StoredUnlocked(), (std::vector<std::string>{"DuskoDefault", "QuilloDefault", "PowerupsStart"}));
    const auto stored = StoredInventory();
    // Each pair is quantity and in-use flag. Both Dusko costumes come out in use, while the Quillo
    // costume is owned but not worn, which fits the choice of Dusko checked next.
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"DuskoClassic":[1,true],"DuskoPirate":[1,true],"QuilloClassic":[1,false]})"));
    EXPECT_EQ(GameDefinitions::selectedCheater(), Cheaters::DUSKO);
    // Power-up groups are unlocked, never given.
    EXPECT_FALSE(inventory->HasItem("Invisibility1"));

    // A second creation (the next launch) adds nothing twice.
    GameDefinitions::ResetForTests();
    // The new models read the same database, so the unlocks and costumes of the first run are
    // already stored when the defaults run again. The count must stay 3 and each quantity 1.
    Start(true);
    EXPECT_EQ(StoredUnlocked().size(), 3u);
    EXPECT_EQ(StoredInventory(), stored);
}

TEST_F(DefaultUnlocksTest, InjectionCreatesTheServiceOnceAndRunsTheDefaultsRightAway) {
    StarterTables();
    // Called without true, so the fixture's own services object never runs its defaults. The
    // models it makes are what the container hands out below.
    Start();
    ioc::Context context;
    auto& binder = context.injectionBinder();
    // The existing models are bound as values, so whatever the injected service changes can be
    // read back through the fixture's mapState and inventory.
    binder.Bind<ItemConfigModel>().ToValue(items);
    binder.Bind<ItemGroupConfigModel>().ToValue(groups);
    binder.Bind<InventoryStateModel>().ToValue(inventory);
    binder.Bind<MapStateModel>().ToValue(mapState);
    binder.Bind<CurrencyStateModel>().ToValue(currencies);
    binder.Bind<CollectibleConfigModel>().ToValue(collectibles);
    binder.Bind<ItemServices>().ToSingleton();
    // Still NONE after the binding: declaring the singleton does not create it, so no defaults
    // have run yet.
    EXPECT_EQ(GameDefinitions::selectedCheater(), Cheaters::NONE);
    // The first request creates the service, fills its model fields and runs its PostConstruct
    // before returning, so the hero and the unlocks are there without a further call.
    auto injected = binder.GetInstance<ItemServices>();
    EXPECT_EQ(injected->inventoryStateModel, inventory);
    EXPECT_EQ(injected->collectibleConfigModel, collectibles);
    EXPECT_EQ(GameDefinitions::selectedCheater(), Cheaters::DUSKO);
    EXPECT_TRUE(mapState->ItemIsUnlocked("DuskoDefault"));
    EXPECT_TRUE(inventory->ItemInUse("DuskoClassic"));
    // A second request returns the same object, so the defaults are not run by another instance.
    EXPECT_EQ(binder.GetInstance<ItemServices>(), injected);
}

// One stored inventory and the hero it must lead to. The order of the owned list matters, because
// the first hero costume in use decides.
struct HeroCase {
    const char* name;
    std::vector<std::pair<std::string, bool>> owned;  // in inventory order
    Cheaters hero;
};

TEST_F(DefaultUnlocksTest, AReturningPlayersHeroFollowsTheFirstHeroCostumeInUse) {
    // With both DuskoClassic and QuilloClassic in use, the earlier one wins and gives DUSKO.
    // Invisibility1 in use ahead of the costumes is passed over because it belongs to no hero, so
    // QuilloClassic still gives VOSSA. With no costume in use the choice falls back to DUSKO.
    const HeroCase cases[] = {
        {"quillo in use", {{"DuskoClassic", false}, {"DuskoPirate", false}, {"QuilloClassic", true}}, Cheaters::VOSSA},
        {"dusko first", {{"DuskoClassic", true}, {"DuskoPirate", false}, {"QuilloClassic", true}}, Cheaters::DUSKO},
        {"other items first",
         {{"Invisibility1", true}, {"DuskoClassic", false}, {"DuskoPirate", false}, {"QuilloClassic", true}},
         Cheaters::VOSSA},
        {"nothing in use", {{"DuskoClassic", false}, {"DuskoPirate", false}, {"QuilloClassic", false}}, Cheaters::DUSKO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass writes the same four items and four groups again, so the catalogue tables are
        // emptied first.
        Sql(Local(), "DELETE FROM item_config");
        Sql(Local(), "DELETE FROM item_group_config");
        StarterTables();
        nlohmann::json rows = nlohmann::json::array();
        // The category is stored empty, so the hero cannot be worked out from the category in the
        // inventory row.
        for (const auto& [id, inUse] : c.owned)
            rows.push_back({{"itemConfigId", id}, {"quantity", 1}, {"category", ""}, {"inUse", inUse}});
        // An UPDATE changes only a row that exists, so this relies on the database already having
        // its inventoryState row before Start. The JSON goes between single quotes, so the ids
        // must not contain one.
        Sql(Local(), "UPDATE state SET state_data = '" + nlohmann::json{{"items", rows}}.dump() +
                         "' WHERE state_id = 'inventoryState'");
        // Without this reset the hero of the previous pass would still be set and could satisfy
        // the expectation by itself. The first pass, for example, ends with VOSSA.
        GameDefinitions::ResetForTests();
        Start(true);
        EXPECT_EQ(GameDefinitions::selectedCheater(), c.hero);
    }
}

// Two groups with items, one upgradeable and one plain, and an empty group of each kind. Nothing
// is owned at the start; a test adds levels through Own and then asks the services about the
// group.
class LevelsTest : public ItemServicesTest {
protected:
    void SetUp() override {
        ItemServicesTest::SetUp();
        // Indexes out of the group's order, so sorting shows.
        Rows("item_config",
             nlohmann::json::array({Item("Inv3", "Powerup", 3, {{"quantity", 2}}), Item("Inv1", "Powerup", 1),
                                    Item("Inv5", "Powerup", 5), Item("Inv2", "Powerup", 2), Item("Inv4", "Powerup", 4),
                                    Item("Hat1", "DuskoCostumes", 7), Item("Hat2", "DuskoCostumes", 6)}));
        // A group counts as upgradeable by having the property at all; its value, here "ignored",
        // plays no part. Hats and EmptyPlain go without it.
        Rows("item_group_config",
             nlohmann::json::array({Group("Invisibility", "Powerup", 2, {"Inv1", "Inv2", "Inv3", "Inv4", "Inv5"},
                                          {Property("upgradeable", "ignored")}),
                                    Group("Hats", "DuskoCostumes", 1, {"Hat1", "Hat2"}),
                                    Group("Empty", "Powerup", 3, {}, {Property("upgradeable")}),
                                    Group("EmptyPlain", "Powerup", 4, {})}));
        // Comes after both Rows calls, because the models are initialised from the tables here.
        Start();
    }
    // Adds one of each id without putting it in use, so tests set the item in use themselves. A
    // failed assertion leaves only this helper, not the calling test.
    void Own(std::initializer_list<const char*> ids) {
        for (const char* id : ids) ASSERT_TRUE(inventory->IncreaseQuantity(id, 1));
    }
};

TEST_F(LevelsTest, AnUpgradeableGroupCountsOwnedLevelsAndOffersTheNextOne) {
    const auto group = GroupRow("Invisibility");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(services->isUpgradebale(*group));
    Own({"Inv1", "Inv2", "Inv3"});
    // Three of the five members are owned, so the level is 3 and the next item by index is Inv4,
    // although Inv3 is the first row in the table.
    EXPECT_EQ(services->GetLevelOfItem(*group), 3);
    EXPECT_FALSE(services->isMaxLevelReached(*group));
    EXPECT_EQ(services->GetItemForPopulate(*group)->id, "Inv4");
    EXPECT_EQ(services->GetItemForRefreshOrUnlock(*group)->id, "Inv4");

    Own({"Inv4", "Inv5"});
    // The level now equals the number of items in the group, which makes it the maximum. With no
    // sixth item to offer, both lookups stay on the last one, Inv5.
    EXPECT_EQ(services->GetLevelOfItem(*group), 5);
    EXPECT_TRUE(services->isMaxLevelReached(*group));
    EXPECT_EQ(services->GetItemForPopulate(*group)->id, "Inv5");
    EXPECT_EQ(services->GetItemForRefreshOrUnlock(*group)->id, "Inv5");
}

TEST_F(LevelsTest, APlainGroupHasNoLevels) {
    const auto hats = GroupRow("Hats");
    EXPECT_FALSE(services->isUpgradebale(*hats));
    Own({"Hat1", "Hat2"});
    ASSERT_TRUE(inventory->SetItemInUse("Hat1"));
    // Owning both hats, with one in use, still gives level 0 and no power in use: these answers
    // depend on the group being upgradeable.
    EXPECT_EQ(services->GetLevelOfItem(*hats), 0);
    EXPECT_FALSE(services->isMaxLevelReached(*hats));
    EXPECT_EQ(services->GetInUsePower(*hats), nullptr);
    // By index: Hat2 (6) comes before Hat1 (7).
    EXPECT_EQ(services->GetItemForRefreshOrUnlock(*hats)->id, "Hat1");
    // Being owned or in use does not affect this lookup for a plain group; the lowest index is
    // taken.
    EXPECT_EQ(services->GetItemForPopulate(*hats)->id, "Hat2");
}

TEST_F(LevelsTest, GroupsWithoutItemsAndUnknownIdsGiveNullNotACrash) {
    for (const char* id : {"Empty", "EmptyPlain"}) {
        const auto group = GroupRow(id);
        // The upgradeable and the plain path must both cope with an empty list, so callers have to
        // check the result for null.
        EXPECT_EQ(services->GetItemForPopulate(*group), nullptr) << id;
        EXPECT_EQ(services->GetItemForRefreshOrUnlock(*group), nullptr) << id;
        EXPECT_TRUE(services->GetSortedListItem(*group, SortOrder::ASC).empty());
    }
    // A group built by hand that no table holds: sorting needs only its list of item ids.
    ItemGroupConfigData ghost;
    ghost.id = "Ghost";
    ghost.items = {"Inv2", "Nowhere", "Inv1"};
    engine::LogCapture log;
    // The id the catalogue lacks is reported and left out, not returned as a null entry, and the
    // other two are still sorted.
    EXPECT_EQ(Ids(services->GetSortedListItem(ghost, SortOrder::ASC)), (std::vector<std::string>{"Inv1", "Inv2"}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Nowhere"));
}

TEST_F(LevelsTest, SortingByIndexBothWays) {
    const auto group = GroupRow("Invisibility");
    EXPECT_EQ(Ids(services->GetSortedListItem(*group, SortOrder::ASC)),
              (std::vector<std::string>{"Inv1", "Inv2", "Inv3", "Inv4", "Inv5"}));
    EXPECT_EQ(Ids(services->GetSortedListItem(*group, SortOrder::DESC)),
              (std::vector<std::string>{"Inv5", "Inv4", "Inv3", "Inv2", "Inv1"}));
    // Copies: changing one leaves the catalogue.
    services->GetSortedListItem(*group, SortOrder::ASC)[0]->index = 99;
    EXPECT_EQ(items->GetIndex("Inv1"), 1);

    auto all = groups->GetAllGroups();
    // Sorts the vector in place. The indexes run 4, 3, 2, 1 for EmptyPlain, Empty, Invisibility
    // and Hats.
    services->SortGroupListItems(all, SortOrder::DESC);
    std::vector<std::string> order;
    for (const auto& g : all) order.push_back(g->id);
    EXPECT_EQ(order, (std::vector<std::string>{"EmptyPlain", "Empty", "Invisibility", "Hats"}));

    std::vector<std::string> holders;
    // The call returns group rows, so their ids are collected for the comparison. An item in no
    // group gives an empty list.
    for (const auto& g : services->GetGroupIdsForGivenId("Inv3")) holders.push_back(g->id);
    EXPECT_EQ(holders, (std::vector<std::string>{"Invisibility"}));
    EXPECT_TRUE(services->GetGroupIdsForGivenId("Nowhere").empty());
}

TEST_F(LevelsTest, UpgradingSwitchesTheLevelInUseAndAddsTheConfiguredQuantity) {
    const auto group = GroupRow("Invisibility");
    Own({"Inv1", "Inv2"});
    ASSERT_TRUE(inventory->SetItemInUse("Inv2"));
    EXPECT_EQ(services->GetInUsePower(*group)->id, "Inv2");

    EXPECT_TRUE(services->UpgradeToNextLevel(*group, *ItemRow("Inv3")));
    // Inv3 is added with 2 because its catalogue row sets "quantity" to 2, and the in-use flag
    // moves from Inv2 to Inv3. The older levels stay owned.
    EXPECT_EQ(StoredInventory(),
              nlohmann::json::parse(R"({"Inv1":[1,false],"Inv2":[1,false],"Inv3":[2,true]})"));
    EXPECT_EQ(services->GetInUsePower(*group)->id, "Inv3");
    // The level counts owned items, not quantities: three items give 3 although Inv3 is held
    // twice.
    EXPECT_EQ(services->GetLevelOfItem(*group), 3);

    // Two levels in use: the later one in the group's order is the power in use.
    ASSERT_TRUE(inventory->SetItemInUse("Inv1"));
    // SetItemInUse leaves the flag of Inv3 alone, so both are in use here; it is the upgrade that
    // clears the earlier level.
    EXPECT_EQ(services->GetInUsePower(*group)->id, "Inv3");

    // An item the catalogue lacks cannot be added: the upgrade reports it.
    ItemConfigData unknown;
    unknown.id = "Inv9";
    EXPECT_FALSE(services->UpgradeToNextLevel(*group, unknown));
}

}  // namespace
}  // namespace Zintar::testing
