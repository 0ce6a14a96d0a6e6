/*
 * Checks the item catalogue read from the item_config table: lookups by id, category and asset,
 * the link from an item to its in-app purchase row, conversion to game elements, and reloading.
 * Most tests fill both tables through Catalogue() and only then call Model(), which builds the
 * purchase model first and hands it to the item model. Two kinds of answer have to be kept apart:
 * GetItem gives a copy the caller may change, while GetAllItems and GetCosts give the catalogue's
 * own rows and lists. The last two tests check the record types without a model.
 */
#include "economy/catalogue/ItemConfigModel.h"

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "economy/catalogue/ItemData.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::AssetType;
using Zintar::GameElementData;
using Zintar::GameElementType;
using Zintar::IAPConfigModel;
using Zintar::ItemConfigData;
using Zintar::ItemConfigModel;
using Zintar::ItemType;

// One entry of a costs or restrictions list as JSON. Type 0 is a currency and type 1 an item, as
// the text form in RecordForms shows.
nlohmann::json Element(int type, const char* key, int value) { return {{"type", type}, {"key", key}, {"value", value}}; }

class ItemConfigModelTest : public zintar::testing::CatalogueTest {
protected:
    // The item model takes the purchase model as a shared pointer, so that one is built and
    // initialised first. Rows of both tables must be written before this call.
    std::unique_ptr<ItemConfigModel> Model() {
        iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        auto model = std::make_unique<ItemConfigModel>(db, configsSignal, iap);
        model->Init();
        return model;
    }
    // The rows are out of index order and hold deliberate ties. Hat occurs twice, first with index
    // 3 and last with index 0, so a lookup by id and the start of the sorted list give different
    // rows. Cape and Boots share index 1. Hat also has two assets with the id icon and one without
    // an id. Changing any of this changes the expected values of several tests.
    void Catalogue() {
        Rows("item_config",
             nlohmann::json::array(
                 {{{"id", "Hat"},
                   {"name", "Hat"},
                   {"category", "DuskoCostumes"},
                   {"index", 3},
                   {"costs", {Element(0, "SOFT", 100)}},
                   {"restrictions", {Element(1, "FbConnect", 1)}},
                   {"assets",
                    {{{"id", "icon"}, {"assetType", 0}, {"value", "Images/Hat"}},
                     {{"id", "outfit"}, {"assetType", 1}, {"value", "Outfits/Hat"}},
                     {{"id", "icon"}, {"assetType", 0}, {"value", "Images/Second"}},
                     {{"assetType", 0}, {"value", "Images/NoId"}}}},
                   {"properties", {{{"id", "isOutfit"}, {"type", 0}, {"value", "true"}}}}},
                  {{"id", "Cape"}, {"category", "DuskoCostumes"}, {"index", 1}, {"alternativeCosts", {Element(0, "HARD", 5)}}},
                  {{"id", "NoAds"}, {"iapConfigId", "NoAds"}, {"index", 2}},
                  {{"id", "Boots"}, {"category", "QuilloCostumes"}, {"index", 1}},
                  {{"id", "Hat"}, {"name", "Second hat"}, {"index", 0}}}));
        Rows("iap_config", nlohmann::json::array({{{"id", "NoAds"}, {"name", "No ads"}, {"noAdsIap", true}}}));
    }
    std::shared_ptr<IAPConfigModel> iap;
};

// An enum of the test's own, so GetItemsByCategory has to accept an enum type that the model does
// not define. ToString stands in the same namespace, where argument-dependent lookup can find it.
enum class Category { DuskoCostumes, QuilloCostumes };
std::string ToString(Category category) {
    return category == Category::DuskoCostumes ? "DuskoCostumes" : "QuilloCostumes";
}

TEST_F(ItemConfigModelTest, AnEmptyCatalogue) {
    auto model = Model();
    EXPECT_TRUE(model->GetAllItems().empty());
    EXPECT_EQ(model->GetNoAdsItem(), nullptr);
    EXPECT_EQ(model->GetNoAdsIAPItem(), nullptr);
    EXPECT_EQ(model->GetItem("Hat"), nullptr);
}

// A row with nothing but an id is valid and gets quantity 1 and index 1, not 0.
TEST_F(ItemConfigModelTest, MissingKeysKeepTheDefaults) {
    Rows("item_config", nlohmann::json::array({{{"id", "Bare"}}, {{"id", "Nulls"}, {"name", nullptr}, {"costs", nullptr}}}));
    auto model = Model();
    auto bare = model->GetItem("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->quantity, 1);
    EXPECT_EQ(bare->index, 1);
    EXPECT_EQ(bare->itemType, ItemType::Item);
    EXPECT_EQ(bare->iapConfigId, "");
    EXPECT_TRUE(bare->costs.empty() && bare->assets.empty() && bare->properties.empty());
    EXPECT_FALSE(model->IsInAppItem(*bare));
    EXPECT_FALSE(model->HasAnyCosts(*bare));
    // Finding this row also shows that null costs were accepted, because a row that fails to map
    // would have emptied the whole catalogue, as the next test shows.
    EXPECT_EQ(model->GetItem("Nulls")->name, "");
}

// Loading is all or nothing: the valid row Good is gone too, so one malformed row leaves no items
// at all.
TEST_F(ItemConfigModelTest, ARowThatDoesNotMapEmptiesTheCatalogue) {
    Rows("item_config", nlohmann::json::array({{{"id", "Good"}}}));
    // Both rows are valid JSON of the wrong shape: here a text stands where a list is expected,
    // and in the next row an array stands in place of the object.
    RawRow("item_config", "Bad", R"({"id":"Bad","costs":"SOFT"})");
    RawRow("item_config", "Array", R"([1,2])");
    auto model = Model();
    EXPECT_TRUE(model->GetAllItems().empty());
}

// Which fields of an item feed the element depends on itemType. Type 1 takes itemTypeKey and
// quantity, so Gems50 becomes 50 HARD. Types 0 and 2 use the item's own id as the key, so
// BoxReward is ignored, and Box gets the value 1 from the default quantity. Type 3 gives the key
// soft in lower case with the value 0, whatever its quantity.
TEST_F(ItemConfigModelTest, ItemsBecomeGameElements) {
    struct Case {
        nlohmann::json row;
        GameElementType type;
        std::string key;
        int value;
    };
    const std::vector<Case> cases = {
        {{{"id", "PackPrice"}, {"itemType", 3}, {"quantity", 5}}, GameElementType::Currency, "soft", 0},
        {{{"id", "Gems50"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 50}},
         GameElementType::Currency, "HARD", 50},
        {{{"id", "Box"}, {"itemType", 2}, {"itemTypeKey", "BoxReward"}}, GameElementType::Item, "Box", 1},
        {{{"id", "Dog"}, {"itemType", 0}, {"quantity", 3}}, GameElementType::Item, "Dog", 3},
    };
    // The tables are empty here, so the conversion has to work from the item passed in and not
    // from a catalogue row.
    auto model = Model();
    for (const auto& c : cases) {
        const auto item = c.row.get<ItemConfigData>();
        const auto element = model->ToGameElement(item);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->type, c.type) << c.row.dump();
        EXPECT_EQ(element->key, c.key) << c.row.dump();
        EXPECT_EQ(element->value, c.value) << c.row.dump();
    }
}

TEST_F(ItemConfigModelTest, LookupsTakeTheFirstRowAndHandOutCopies) {
    Catalogue();
    auto model = Model();
    auto hat = model->GetItem("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->name, "Hat");
    EXPECT_EQ(model->GetName("Hat"), "Hat");
    EXPECT_EQ(model->GetIndex("Hat"), 3);
    EXPECT_EQ(model->GetItem("hat"), nullptr);  // ids compare exactly

    hat->name = "changed";
    // Costs are held through pointers. A copy of the list alone would share this element with the
    // catalogue, and the check below would then read 1 and not 100.
    hat->costs[0]->value = 1;
    hat->costs.push_back(GameElementData::CreateItem("x", 1));
    hat->properties[0].value = "false";
    EXPECT_EQ(model->GetName("Hat"), "Hat");
    ASSERT_EQ(model->GetCosts("Hat").size(), 1u);
    EXPECT_EQ(model->GetCosts("Hat")[0]->value, 100);
    EXPECT_EQ(model->GetProperties("Hat")[0].value, "true");

    // A copy is the whole row.
    EXPECT_EQ(nlohmann::json(*model->GetItem("Hat")), nlohmann::json(*model->GetAllItems().back()));
}

// Compares addresses and not contents: these calls must hand out the same objects each time, so a
// caller must not treat them as private copies the way it can with GetItem.
TEST_F(ItemConfigModelTest, ListsAndRowsAreTheCataloguesOwn) {
    Catalogue();
    auto model = Model();
    EXPECT_EQ(&model->GetCosts("Hat"), &model->GetCosts("Hat"));
    const auto all = model->GetAllItems();
    const auto again = model->GetAllItems();
    ASSERT_EQ(all.size(), again.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].get(), again[i].get());
    // Searches by name because two rows have the id Hat, and the one that sorts first, Second hat,
    // is not the one GetCosts reads.
    const auto hat = std::find_if(all.begin(), all.end(), [](const auto& row) { return row->name == "Hat"; });
    ASSERT_NE(hat, all.end());
    EXPECT_EQ(&(*hat)->costs, &model->GetCosts("Hat"));
}

// Rows with equal indexes stay in table order, so Cape comes before Boots. The Hat with index 0
// has no category and is therefore absent from the DuskoCostumes list.
TEST_F(ItemConfigModelTest, AllItemsAndCategoriesAscendByIndex) {
    Catalogue();
    auto model = Model();
    auto ids = [](const std::vector<ItemConfigModel::Row>& rows) {
        std::vector<std::string> result;
        // The index is part of the label because the id alone would not tell the two Hat rows
        // apart.
        for (const auto& row : rows) result.push_back(row->id + "/" + std::to_string(row->index));
        return result;
    };
    EXPECT_EQ(ids(model->GetAllItems()),
              (std::vector<std::string>{"Hat/0", "Cape/1", "Boots/1", "NoAds/2", "Hat/3"}));
    EXPECT_EQ(ids(model->GetItemsByCategory("DuskoCostumes")), (std::vector<std::string>{"Cape/1", "Hat/3"}));
    EXPECT_EQ(ids(model->GetItemsByCategory(Category::QuilloCostumes)), (std::vector<std::string>{"Boots/1"}));
    EXPECT_TRUE(model->GetItemsByCategory("Powerup").empty());
}

// An asset looked up by id is the first match, so icon gives Images/Hat. A lookup by type gives
// each match in row order, including the asset without an id: three images and one template make
// up the four assets of Hat.
TEST_F(ItemConfigModelTest, AssetsByIdAndByType) {
    Catalogue();
    auto model = Model();
    auto icon = model->GetAsset("Hat", "icon");
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->value, "Images/Hat");
    EXPECT_EQ(model->GetAsset("Hat", "missing"), std::nullopt);
    EXPECT_EQ(model->GetAsset("Nobody", "icon"), std::nullopt);
    const auto images = model->GetAssets("Hat", AssetType::Image);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[1].value, "Images/Second");
    EXPECT_EQ(images[2].value, "Images/NoId");
    EXPECT_EQ(model->GetAssets("Hat", AssetType::Template).size(), 1u);
    EXPECT_TRUE(model->GetAssets("Hat", AssetType::ServerImage).empty());
    EXPECT_EQ(model->GetAssets("Hat").size(), 4u);
}

// An item is sold for money when its iapConfigId is set, which here holds for NoAds alone.
// GetNoAdsItem answers the item row, while GetNoAdsIAPItem answers the purchase row behind it,
// recognisable by the name No ads. GetIAPConfigData takes an item id and follows the link from
// there.
TEST_F(ItemConfigModelTest, InAppItemsAndTheNoAdsProduct) {
    Catalogue();
    auto model = Model();
    auto noAds = model->GetNoAdsItem();
    ASSERT_NE(noAds, nullptr);
    EXPECT_EQ(noAds->id, "NoAds");
    EXPECT_TRUE(model->IsInAppItem(*noAds));
    EXPECT_FALSE(model->IsInAppItem(*model->GetItem("Hat")));
    EXPECT_EQ(model->GetItemByIapConfigId("NoAds")->id, "NoAds");
    EXPECT_EQ(model->GetItemByIapConfigId("Coins"), nullptr);
    ASSERT_NE(model->GetNoAdsIAPItem(), nullptr);
    EXPECT_EQ(model->GetNoAdsIAPItem()->name, "No ads");
    EXPECT_EQ(model->GetIAPConfigData("NoAds")->id, "NoAds");
    EXPECT_EQ(model->GetIAPConfigData("Hat"), nullptr);      // not sold for money
    EXPECT_EQ(model->GetIAPConfigData("Nobody"), nullptr);   // no such item
    EXPECT_TRUE(model->HasAnyCosts(*model->GetItem("Hat")));
    EXPECT_TRUE(model->HasAnyCosts(*model->GetItem("Cape")));  // alternative costs count too
}

// The blank row has the same defaults as a row with missing keys, so quantity and index are 1. A
// caller cannot tell an unknown id from a bare item by these lookups and has to use GetItem, which
// gives null. RankConfigModel differs: it warns on each such lookup.
TEST_F(ItemConfigModelTest, FieldLookupsOfAnUnknownIdAnswerABlankRowSilently) {
    Catalogue();
    auto model = Model();
    engine::LogCapture log;
    EXPECT_EQ(model->GetName("Nobody"), "");
    EXPECT_EQ(model->GetIAPConfigID("Nobody"), "");
    EXPECT_EQ(model->GetQuantity("Nobody"), 1);
    EXPECT_EQ(model->GetCategory("Nobody"), "");
    EXPECT_EQ(model->GetIndex("Nobody"), 1);
    EXPECT_EQ(model->GetCurrencyKey("Nobody"), "");
    EXPECT_EQ(model->GetItemType("Nobody"), ItemType::Item);
    EXPECT_EQ(model->GetItemTypeKey("Nobody"), "");
    // GetCosts returns a reference, so even for an unknown id the empty list has to outlive the
    // call.
    EXPECT_TRUE(model->GetCosts("Nobody").empty());
    EXPECT_TRUE(model->GetAlternativeCosts("Nobody").empty());
    EXPECT_TRUE(model->GetRestrictions("Nobody").empty());
    EXPECT_TRUE(model->GetAssets("Nobody").empty());
    EXPECT_TRUE(model->GetProperties("Nobody").empty());
    // Checks the entries of the whole log, so a mere warning would fail the test too.
    EXPECT_TRUE(log.Entries().empty());
    // Known ids read their fields.
    EXPECT_EQ(model->GetCategory("Cape"), "DuskoCostumes");
    EXPECT_EQ(model->GetAlternativeCosts("Cape")[0]->key, "HARD");
    EXPECT_EQ(model->GetRestrictions("Hat")[0]->key, "FbConnect");
    EXPECT_EQ(model->GetIAPConfigID("NoAds"), "NoAds");
}

TEST_F(ItemConfigModelTest, ReloadsOnItsTableAndHeldRowsStayValid) {
    Catalogue();
    auto model = Model();
    const auto held = model->GetAllItems();
    Rows("item_config", nlohmann::json::array({{{"id", "New"}, {"index", 9}}}));
    // The table has changed, but a signal that names only another table must not cause a reload,
    // so New is still unknown.
    configsSignal->Dispatch({"iap_config"});
    EXPECT_EQ(model->GetItem("New"), nullptr);
    // The model's own table is named twice, which must not leave rows loaded twice.
    configsSignal->Dispatch({"item_config", "item_config"});
    ASSERT_NE(model->GetItem("New"), nullptr);
    // A reload replaces the rows. The table now has six, the five held ones and New, while
    // appending to the old rows would give eleven.
    EXPECT_EQ(model->GetAllItems().size(), held.size() + 1);
    EXPECT_EQ(model->GetAllItems().back()->id, "New");
    // Rows taken before the reload are the rows of before, still readable.
    EXPECT_EQ(held.front()->id, "Hat");
    EXPECT_EQ(held.front()->name, "Second hat");
}

TEST(ItemConfigData, RecordForms) {
    auto item = nlohmann::json{{"id", "Hat"},
                               {"name", "Top hat"},
                               {"iapConfigId", ""},
                               {"quantity", 2},
                               {"category", "DuskoCostumes"},
                               {"index", 4},
                               {"currencyKey", "SOFT"},
                               {"itemType", 2},
                               {"itemTypeKey", "R1"},
                               {"costs", {Element(0, "SOFT", 10), Element(0, "HARD", 1)}},
                               {"restrictions", {Element(1, "FbConnect", 1)}},
                               {"assets", {{{"id", "icon"}, {"assetType", 0}, {"value", "I"}}}},
                               {"properties", {{{"id", "url"}, {"type", 5}, {"value", "u"}}}}}
                    .get<ItemConfigData>();
    EXPECT_EQ(item.GetTableName(), "item_config");
    EXPECT_EQ(item.GetId(), "Hat");
    EXPECT_FALSE(item.IsBlob());
    EXPECT_EQ(item.ToLogString(),
              "ItemConfigData: Id: Hat, Name: Top hat, IAPConfigID: , Quantity: 2, Category: DuskoCostumes, Index: 4,\n"
              "\tCurrencyKey: SOFT,\n\tItemType: Reward,\n\tItemKeyType: R1\n"
              "\tCost: [[GameElementData: Type=Currency, Key=SOFT, Value = 10],[GameElementData: Type=Currency, "
              "Key=HARD, Value = 1]],\n\tAlternativeCost: [],\n"
              "\tRestrictions: [[GameElementData: Type=Item, Key=FbConnect, Value = 1]],\n"
              "\tAssets: [[AssetData: Id=icon, Type=Image, Value=I]],\n"
              "\tProperties: [[GenericPropertyData: Id=url, Type=String, Value=u]]");
    // Clone, copy and assignment are deep.
    auto clone = item.Clone();
    // Clone returns a base type. Casting to a reference throws if the clone is not an
    // ItemConfigData, where a pointer cast would give null.
    auto& cloned = dynamic_cast<ItemConfigData&>(*clone);
    EXPECT_EQ(cloned.ToJson(), item.ToJson());
    // Equal JSON would also hold for two records sharing their elements, so the pointers are
    // compared as well.
    EXPECT_NE(cloned.costs[0].get(), item.costs[0].get());
    ItemConfigData assigned;
    // Assigns to an existing record, which runs the assignment operator and not the copy
    // constructor.
    assigned = item;
    EXPECT_EQ(assigned.ToJson(), item.ToJson());
    EXPECT_NE(assigned.restrictions[0].get(), item.restrictions[0].get());
    EXPECT_EQ(nlohmann::json(item).get<ItemConfigData>().ToJson(), item.ToJson());
}

// Clone returns a value here, and changing its property and quantity must leave the source as it
// was. The defaults differ from those of ItemConfigData: a missing quantity is 0 here, not 1.
TEST(ItemData, TextFormCopyAndRowMapping) {
    Zintar::ItemData data("Hat", 2, "DuskoCostumes", true);
    EXPECT_EQ(data.ToString(), "[ItemData: ItemConfigId=Hat, Quantity=2, Catergory=DuskoCostumes, InUse=True, Properties=[]]");
    data.properties.emplace_back("worn", Zintar::PropertyType::Bool, "true");
    auto copy = data.Clone();
    copy.properties[0].value = "false";
    copy.quantity = 7;
    EXPECT_EQ(data.properties[0].value, "true");
    EXPECT_EQ(data.quantity, 2);
    const auto json = nlohmann::json(data);
    EXPECT_EQ(nlohmann::json(json.get<Zintar::ItemData>()), json);
    const auto bare = nlohmann::json::parse(R"({"itemConfigId":"x"})").get<Zintar::ItemData>();
    EXPECT_EQ(bare.quantity, 0);
    EXPECT_FALSE(bare.inUse);
    EXPECT_TRUE(bare.properties.empty());
}

}  // namespace
