// The catalogue rows shipped in the game database are consistent: every id a
// row names exists in its table.
#include <gtest/gtest.h>

#include <set>

#include "../../data/models/ModelFixture.h"
#include "economy/catalogue/CategoryConfigModel.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace {

using namespace Zintar;

// Builds the five catalogue models over the database that the base fixture provides. The tests
// write no rows, so a failure here points at the content and not at a test's own data.
class ShippedCatalogue : public zintar::testing::ModelTest {
protected:
    // The base SetUp comes first because the constructors take db and configsSignal from the base
    // fixture. The purchase model has to exist before the item model, which receives it.
    void SetUp() override {
        ModelTest::SetUp();
        iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        categories = std::make_shared<CategoryConfigModel>(db, configsSignal);
        categories->Init();
        ranks = std::make_shared<RankConfigModel>(db, configsSignal);
        ranks->Init();
        collectibles = std::make_shared<CollectibleConfigModel>(db, configsSignal);
        collectibles->Init();
    }
    std::shared_ptr<IAPConfigModel> iap;
    std::shared_ptr<ItemConfigModel> items;
    std::shared_ptr<CategoryConfigModel> categories;
    std::shared_ptr<RankConfigModel> ranks;
    std::shared_ptr<CollectibleConfigModel> collectibles;
};

TEST_F(ShippedCatalogue, EveryReferenceOfAnItemResolves) {
    ASSERT_FALSE(items->GetAllItems().empty());
    // The currency keys are listed by hand and compared with exact case, so a row that uses a new
    // currency fails until its key is added here.
    const std::set<std::string> currencies = {"SOFT", "HARD", "energy"};
    std::set<std::string> ids;
    for (const auto& item : items->GetAllItems()) {
        // The second part of insert's result is false for an id already seen. A repeated id
        // matters because lookups by id stop at the first row, so the later one could not be
        // reached that way.
        EXPECT_TRUE(ids.insert(item->id).second) << "duplicate item " << item->id;
        if (!item->iapConfigId.empty()) {
            EXPECT_NE(iap->GetIAP(item->iapConfigId), nullptr) << item->id;
        }
        if (!item->category.empty()) {
            EXPECT_NE(categories->GetName(item->category), "") << item->id;
        }
        if (item->itemType == ItemType::Currency) {
            EXPECT_TRUE(currencies.contains(item->itemTypeKey)) << item->id;
        }
        // Goes through pointers so that one loop covers the three lists without copying them. Only
        // items and currencies are looked up, and elements of other types just have to be
        // non-null.
        for (const auto* list : {&item->costs, &item->alternativeCosts, &item->restrictions}) {
            for (const auto& element : *list) {
                // Stops the test on a null element, since the next lines dereference it.
                ASSERT_NE(element, nullptr) << item->id;
                if (element->type == GameElementType::Item) {
                    EXPECT_NE(items->GetItem(element->key), nullptr) << item->id;
                }
                if (element->type == GameElementType::Currency) {
                    EXPECT_TRUE(currencies.contains(element->key)) << item->id;
                }
            }
        }
    }
    for (const char* id : {"SOFT", "HARD", "energy", "NoAds", "MysteryBox", "MysteryBoxPremium", "FbConnect"})
        EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_EQ(items->GetItemType("SOFT"), ItemType::Currency);
    EXPECT_EQ(items->GetItemTypeKey("HARD"), "HARD");
}

// The check covers each row of the purchase table, not only NoAds. A row without an id for a store
// gives the empty id and logs an error, so both are checked. Android and iPhone are enough to
// cover Google and iOS, the two stores the running platform can select in the StoreInfo test.
TEST_F(ShippedCatalogue, TheNoAdsProductHasAnIdInEveryStore) {
    auto product = items->GetNoAdsIAPItem();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->id, "NoAds");
    EXPECT_TRUE(product->noAdsIap);
    engine::LogCapture log;
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        engine::Application::SetPlatform(platform);
        for (const auto& row : iap->GetAllConfigs()) EXPECT_NE(iap->GetIAPId(row), "") << row.id;
    }
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

TEST_F(ShippedCatalogue, RanksStartAtNoExperienceAndCategoriesAndCollectiblesAreComplete) {
    const auto all = ranks->GetRanks();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()->xp, 0);
    // Thresholds must rise strictly in index order. With two equal ones, experience alone could
    // not tell the two ranks apart.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->xp, all[i]->xp) << all[i]->id;
    for (const char* id : {"Powerup", "DuskoCostumes", "QuilloCostumes"}) EXPECT_NE(categories->GetName(id), "") << id;
    // Without this check an empty table would pass, because the loop below would have nothing to
    // test.
    ASSERT_FALSE(collectibles->GetAllCollectible().empty());
    for (const auto& collectible : collectibles->GetAllCollectible()) {
        const auto& assets = collectible->assets;
        EXPECT_TRUE(std::any_of(assets.begin(), assets.end(),
                                [](const AssetData& asset) { return asset.id == "rewardImage"; }))
            << collectible->id;
    }
}

}  // namespace
