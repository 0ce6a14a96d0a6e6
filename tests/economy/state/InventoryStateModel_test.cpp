// The inventory row over a real game database and a real item catalogue:
// rows created only for catalogue items, quantities, in-use marks, the
// model's own rows, restrictions and what is refused.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../catalogue/CatalogueFixture.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

// Each test calls InventoryStateModel and then checks up to three places: the value the model
// returns, the JSON text in the state table, and the row's sync column, which shows whether a save
// took place. SetUp fills item_config and starts the catalogue models first, because Model() hands
// the catalogue to the inventory model at construction. Tests about saving call MarkUpdated once
// their preparation is done; otherwise an earlier save would look like one made by the call under
// test. The last test needs no database and checks the row's data type alone.
enum class TestCategory { Powerup, DuskoCostumes };
// Gives DuskoCostumes for whatever is not Powerup, so a third enumerator would need its own
// branch. It stays in the enum's namespace, where argument-dependent lookup can find it.
std::string ToString(TestCategory category) {
    return category == TestCategory::Powerup ? "Powerup" : "DuskoCostumes";
}

// Holds the catalogue models for the whole test but not the inventory model, so a test can drop
// one inventory model and start another over the same database.
class InventoryStateTest : public zintar::testing::CatalogueTest {
protected:
    // The base set-up runs first because the database and signals used below are inherited from
    // it.
    void SetUp() override {
        CatalogueTest::SetUp();
        // These rows must be in place before the models start. MysteryBox has no category, which
        // gives the tests an item whose category comes out empty.
        Rows("item_config", nlohmann::json::array({
                                {{"id", "Invisibility_1"}, {"category", "Powerup"}},
                                {{"id", "Invisibility_2"}, {"category", "Powerup"}},
                                {{"id", "DuskoCostume_Wizard"}, {"category", "DuskoCostumes"}},
                                {{"id", "MysteryBox"}},
                            }));
        // ItemConfigModel takes this model as a constructor argument, so it is built and started
        // first although no purchase rows are added here.
        iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
    }
    // Every call builds and starts a new model over the same stored row, so a second one begins
    // with what the first one saved.
    std::unique_ptr<InventoryStateModel> Model() {
        auto model = std::make_unique<InventoryStateModel>(db, statesSignal, items);
        model->Init();
        return model;
    }
    // Reads the database directly, so a change that exists only in the model's memory does not
    // show here.
    static std::string StoredText() {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'inventoryState'");
    }
    // Puts the sync column at a value other than Outdated without going through the model. An
    // Outdated value seen afterwards must then come from a later save.
    static void MarkUpdated() { Sql(Local(), "UPDATE state SET state_sync = 3 WHERE state_id = 'inventoryState'"); }
    static bool IsOutdated() { return StateSync("inventoryState") == static_cast<int>(SyncStatus::Outdated); }

    std::shared_ptr<IAPConfigModel> iap;
    std::shared_ptr<ItemConfigModel> items;
};

TEST_F(InventoryStateTest, AFirstIncreaseCreatesACatalogueRowNotInUseAndSavesIt) {
    auto model = Model();
    MarkUpdated();
    // The caller passes only an id and an amount; the category checked below is taken from the
    // catalogue.
    EXPECT_TRUE(model->IncreaseQuantity("Invisibility_2", 3));
    EXPECT_TRUE(IsOutdated());

    auto row = model->GetItem("Invisibility_2");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->quantity, 3);
    EXPECT_EQ(row->category, "Powerup");
    EXPECT_FALSE(row->inUse);
    EXPECT_TRUE(row->properties.empty());
    row->quantity = 99;
    EXPECT_EQ(model->GetQuantity("Invisibility_2"), 3) << "GetItem is a copy";

    EXPECT_TRUE(model->IncreaseQuantity(GameElementData::CreateItem("Invisibility_2", 2)));
    EXPECT_TRUE(model->IncreaseQuantity("MysteryBox", 1));
    // A negative increase is accepted: 3 + 2 - 1 leaves the 4 checked below.
    EXPECT_TRUE(model->IncreaseQuantity("Invisibility_2", -1)) << "any sign";
    EXPECT_EQ(model->GetQuantity("Invisibility_2"), 4);
    EXPECT_EQ(model->ItemsCount(), 2);
    EXPECT_EQ(model->GetIndex("MysteryBox"), 1);
    // Only the id is matched: the quantity 0 and empty category given here differ from the stored
    // row, and index 0 is still found.
    EXPECT_EQ(model->GetIndex(ItemData("Invisibility_2", 0, "")), 0);
    // Both sides are parsed before comparing, so spacing and key order in the stored text do not
    // matter, while the order of the items does.
    EXPECT_EQ(nlohmann::json::parse(StoredText()), nlohmann::json::parse(R"({"items": [
        {"itemConfigId": "Invisibility_2", "quantity": 4, "category": "Powerup", "inUse": false, "properties": []},
        {"itemConfigId": "MysteryBox", "quantity": 1, "category": "", "inUse": false, "properties": []}]})"));

    // Another start on the same file holds the same rows in the same order.
    model.reset();
    auto again = Model();
    EXPECT_EQ(again->ItemsCount(), 2);
    EXPECT_EQ(again->GetQuantity("Invisibility_2"), 4);
    EXPECT_EQ(again->GetIndex("MysteryBox"), 1);
}

TEST_F(InventoryStateTest, IdsTheCatalogueLacksAreRefusedAndNothingIsSaved) {
    auto model = Model();
    // The text is taken after the model has started, so anything start-up itself writes is not
    // mistaken for a change by the refused calls.
    const std::string before = StoredText();
    MarkUpdated();
    engine::LogCapture log;

    EXPECT_FALSE(model->IncreaseQuantity("Unknown", 3));
    EXPECT_FALSE(model->SetQuantity("Unknown", 3));
    // The catalogue has Invisibility_1 with a capital letter, so the lower-case id counts as
    // unknown.
    EXPECT_FALSE(model->IncreaseQuantity(GameElementData::CreateItem("invisibility_1", 1))) << "ids are exact";

    // One message for each of the three refused calls, whichever overload was used.
    EXPECT_EQ(log.Count("InventoryStateModel: Attempted to access non existing item config"), 3u);
    EXPECT_FALSE(model->HasItem("Unknown"));
    EXPECT_EQ(model->ItemsCount(), 0);
    EXPECT_EQ(StoredText(), before);
    EXPECT_FALSE(IsOutdated());
}

TEST_F(InventoryStateTest, SetQuantityReplacesAnExistingQuantityOrCreatesTheRow) {
    auto model = Model();
    EXPECT_TRUE(model->SetQuantity("MysteryBox", 5));
    EXPECT_EQ(model->GetQuantity("MysteryBox"), 5);
    // Setting replaces instead of adding: 5 followed by 2 gives 2, not 7.
    EXPECT_TRUE(model->SetQuantity("MysteryBox", 2));
    EXPECT_EQ(model->GetQuantity("MysteryBox"), 2);
    EXPECT_EQ(model->ItemsCount(), 1);
}

TEST_F(InventoryStateTest, DecreasesTakeOnlyWhatIsThereAndAlwaysSave) {
    struct Case {
        const char* name;
        const char* itemId;
        int amount;
        bool result;
        int quantityAfter;  // of MysteryBox, which holds 2
        // A null pointer here means that the case must log no warning at all.
        const char* warning;
    };
    // The two refused amounts warn, while an unowned id and an unknown id are refused without a
    // warning. In the last two cases quantityAfter shows that MysteryBox was left alone.
    const Case cases[] = {
        {"some", "MysteryBox", 1, true, 1, nullptr},
        {"all", "MysteryBox", 2, true, 0, nullptr},
        {"more than there is", "MysteryBox", 3, false, 2,
         "InventoryStateModel: Tried to decrease MysteryBox by 3 when only 2 are available"},
        {"a negative amount", "MysteryBox", -2, false, 2,
         "InventoryStateModel: Tried to decrease MysteryBox by a negative amount -2"},
        {"an unowned id", "Invisibility_1", 1, false, 2, nullptr},
        {"an id the catalogue lacks", "Unknown", 1, false, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start because the database outlives the model. Without this, the
        // 1 left by the first case would make the second start at 3, and taking 2 would leave 1
        // instead of 0.
        Sql(Local(), "UPDATE state SET state_data = '' WHERE state_id = 'inventoryState'");
        auto model = Model();
        // The preparing increase saves too, so the sync column is marked only after it.
        ASSERT_TRUE(model->IncreaseQuantity("MysteryBox", 2));
        MarkUpdated();
        engine::LogCapture log;

        EXPECT_EQ(model->DecreaseQuantity(c.itemId, c.amount), c.result);

        EXPECT_EQ(model->GetQuantity("MysteryBox"), c.quantityAfter);
        EXPECT_EQ(log.Lines(engine::LogChannel::Warning).size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, c.warning));
        }
        // This differs from a refused increase, which leaves the sync column untouched: a refused
        // decrease still marks the row for sync.
        EXPECT_TRUE(IsOutdated()) << "saved in every case";
        EXPECT_EQ(model->ItemsCount(), 1) << "a decrease creates no row";
    }
}

// Owning an item means that its row exists, not that its quantity is above zero. Code that needs a
// usable item has to check the quantity as well as HasItem.
TEST_F(InventoryStateTest, ARowDecreasedToZeroStaysOwned) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseQuantity("MysteryBox", 1));
    ASSERT_TRUE(model->DecreaseQuantity("MysteryBox", 1));
    EXPECT_TRUE(model->HasItem("MysteryBox"));
    EXPECT_EQ(model->GetQuantity("MysteryBox"), 0);
    EXPECT_TRUE(model->GetItem("MysteryBox"));
}

TEST_F(InventoryStateTest, QuantitiesBeyond32BitsAreRefusedWithoutChangeOrSave) {
    auto model = Model();
    // One below the limit lets the same row show both sides: adding 2 would pass INT_MAX by one
    // and is refused, adding 1 lands exactly on it and is accepted.
    ASSERT_TRUE(model->SetQuantity("MysteryBox", INT_MAX - 1));
    MarkUpdated();
    engine::LogCapture log;
    EXPECT_FALSE(model->IncreaseQuantity("MysteryBox", 2));
    EXPECT_EQ(model->GetQuantity("MysteryBox"), INT_MAX - 1);
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    EXPECT_FALSE(IsOutdated());
    EXPECT_TRUE(model->IncreaseQuantity("MysteryBox", 1));
    EXPECT_EQ(model->GetQuantity("MysteryBox"), INT_MAX);
}

TEST_F(InventoryStateTest, InUseMarksAndTheModelsOwnRows) {
    auto model = Model();
    // The order of these three calls fixes the row order used below: the powerups are at indexes 0
    // and 2 with the costume between them.
    ASSERT_TRUE(model->IncreaseQuantity("Invisibility_1", 1));
    ASSERT_TRUE(model->IncreaseQuantity("DuskoCostume_Wizard", 1));
    ASSERT_TRUE(model->IncreaseQuantity("Invisibility_2", 1));
    MarkUpdated();

    EXPECT_FALSE(model->SetItemInUse("MysteryBox")) << "unowned";
    EXPECT_FALSE(IsOutdated()) << "nothing saved for an unowned id";

    // Marked in the reverse of row order, so the check on GetItemsInUse can tell the two orders
    // apart. Marking the second item does not clear the first, even though they share a category.
    EXPECT_TRUE(model->SetItemInUse("Invisibility_2"));
    EXPECT_TRUE(model->SetItemInUse("Invisibility_1"));
    EXPECT_TRUE(IsOutdated());
    EXPECT_TRUE(model->ItemInUse("Invisibility_1"));
    EXPECT_FALSE(model->ItemInUse("DuskoCostume_Wizard"));
    EXPECT_FALSE(model->ItemInUse("MysteryBox"));

    // Unlike GetItem, this returns pointers to the rows the model itself holds, so writing through
    // them changes the model without a save.
    auto inUse = model->GetItemsInUse();
    ASSERT_EQ(inUse.size(), 2u);
    EXPECT_EQ(inUse[0]->itemConfigId, "Invisibility_1") << "row order, not the order of the marks";
    EXPECT_EQ(inUse[1]->itemConfigId, "Invisibility_2");

    // Own rows: a change through them is the model's, and is stored with the next save.
    inUse[0]->quantity = 7;
    EXPECT_EQ(model->GetQuantity("Invisibility_1"), 7);
    // The stored quantity is still 1, because writing through the pointer saved nothing.
    EXPECT_EQ(nlohmann::json::parse(StoredText())["items"][0]["quantity"], 1);
    // Unmarking a different item writes the whole list, which is how the 7 set on the first row
    // reaches the database.
    ASSERT_TRUE(model->SetItemUnUsed("Invisibility_2"));
    EXPECT_EQ(nlohmann::json::parse(StoredText())["items"][0]["quantity"], 7);
    EXPECT_FALSE(model->ItemInUse("Invisibility_2"));

    // The rows stay valid while more are added.
    ASSERT_TRUE(model->IncreaseQuantity("MysteryBox", 1));
    EXPECT_EQ(inUse[0]->itemConfigId, "Invisibility_1");

    // The enum value is matched by its text, through the ToString at the top, against the category
    // stored in each row.
    auto powerups = model->GetItemsByCategory(TestCategory::Powerup);
    ASSERT_EQ(powerups.size(), 2u);
    EXPECT_EQ(powerups[1]->itemConfigId, "Invisibility_2");
    EXPECT_EQ(model->GetItemsByCategory("DuskoCostumes").size(), 1u);
    // Category names are compared with case, so "powerup" matches nothing.
    EXPECT_TRUE(model->GetItemsByCategory("powerup").empty());

    MarkUpdated();
    // Invisibility_1 is still in use at this point, so there is a mark to clear.
    EXPECT_TRUE(model->SetAllItemsUnUsed());
    EXPECT_TRUE(model->GetItemsInUse().empty());
    EXPECT_TRUE(IsOutdated());
}

TEST_F(InventoryStateTest, ItemRestrictionsCountOnlyElementsOfKindItem) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseQuantity("MysteryBox", 2));
    struct Case {
        std::shared_ptr<GameElementData> restriction;
        bool holds;
    };
    // A restriction holds when the owned quantity is at least the value asked for. An unowned item
    // counts as 0, so asking for 0 of it holds and asking for 1 does not. State and Currency
    // elements fail even though their key names an owned item.
    const Case cases[] = {
        {GameElementData::CreateItem("MysteryBox", 2), true},
        {GameElementData::CreateItem("MysteryBox", 3), false},
        {GameElementData::CreateItem("Invisibility_1", 0), true},
        {GameElementData::CreateItem("Invisibility_1", 1), false},
        {GameElementData::CreateState("MysteryBox", 1), false},
        {std::make_shared<GameElementData>(GameElementType::Currency, "MysteryBox", 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(model->VerifyRestriction(c.restriction), c.holds) << c.restriction->ToString();
}

TEST_F(InventoryStateTest, AbsentElementsAndAnUnreadableRowAreRefusedLoudly) {
    {
        // This model lives only inside the block, so it is gone before the stored text is replaced
        // below.
        auto model = Model();
        engine::LogCapture log;
        EXPECT_FALSE(model->IncreaseQuantity(std::shared_ptr<GameElementData>()));
        EXPECT_FALSE(model->VerifyRestriction(nullptr));
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 2u);
    }
    // An array that is never closed cannot be parsed as JSON, so the next model starts without a
    // state.
    Sql(Local(), "UPDATE state SET state_data = '[1' WHERE state_id = 'inventoryState'");
    auto model = Model();
    ASSERT_FALSE(model->GetState());
    engine::LogCapture log;
    EXPECT_FALSE(model->IncreaseQuantity("MysteryBox", 1));
    EXPECT_FALSE(model->DecreaseQuantity("MysteryBox", 1));
    EXPECT_FALSE(model->SetItemInUse("MysteryBox"));
    EXPECT_FALSE(model->SetAllItemsUnUsed());
    // One error for each of the four refused changes. The count is taken before the reads below,
    // so it does not cover them.
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 4u);
    EXPECT_EQ(model->ItemsCount(), 0);
    EXPECT_EQ(model->GetQuantity("MysteryBox"), 0);
    EXPECT_TRUE(model->GetItemsInUse().empty());
    // A save from a model without a state would replace the player's stored text, so refused
    // changes must leave it exactly as it was.
    EXPECT_EQ(StoredText(), "[1") << "never overwritten";
}

TEST(InventoryStateDataTest, TextCopiesAndStoredForm) {
    InventoryStateData data;
    EXPECT_EQ(data.GetStateName(), "inventoryState");
    // With no items the text ends right after the prefix; otherwise each item adds its own text
    // and a line break.
    EXPECT_EQ(data.ToLogString(), "InventoryStateData: ");
    data.items = {std::make_shared<ItemData>("A", 1, "Powerup", true), std::make_shared<ItemData>("B", 0, "")};
    EXPECT_EQ(data.ToLogString(),
              "InventoryStateData: [ItemData: ItemConfigId=A, Quantity=1, Catergory=Powerup, InUse=True, "
              "Properties=[]]\n[ItemData: ItemConfigId=B, Quantity=0, Catergory=, InUse=False, Properties=[]]\n");

    // The items are shared pointers, so a plain member-wise copy would share them and the 5
    // written below would show up in data. The copy has to clone each item.
    InventoryStateData copy = data;
    copy.items[0]->quantity = 5;
    EXPECT_EQ(data.items[0]->quantity, 1);

    // A null entry is dropped instead of being kept as an empty pointer, and keys missing from an
    // item fall back to defaults.
    const auto read =
        nlohmann::json::parse(R"({"items": [null, {"itemConfigId": "C", "quantity": 2}]})").get<InventoryStateData>();
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0]->itemConfigId, "C");
    EXPECT_FALSE(read.items[0]->inUse);
    EXPECT_TRUE(nlohmann::json::parse("{}").get<InventoryStateData>().items.empty());
}

}  // namespace
}  // namespace Zintar::testing
