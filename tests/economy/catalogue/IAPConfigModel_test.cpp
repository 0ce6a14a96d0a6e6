/*
 * Checks how the in-app purchase catalogue is read from the iap_config table and how a row's list
 * of per-store product ids comes down to one id for the running platform. A test writes rows as
 * JSON, sets the platform where the store matters, then builds a model over the same database and
 * queries it. The platform is set through a static call, so a test that depends on the store sets
 * it itself instead of relying on an earlier test. The last test leaves the model out and checks
 * the record type alone: its text, its JSON mapping and its clone.
 */
#include "economy/catalogue/IAPConfigModel.h"

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "economy/catalogue/StoreInfo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace {

using engine::RuntimePlatform;
using Zintar::IAPConfigData;
using Zintar::IAPConfigModel;
using Zintar::IAPData;
using Zintar::StoreInfo;
using Zintar::StoreType;

// Builds the iapData value of a row from pairs of store number and product id. In these tests 0 is
// the entry for all stores, 1 Amazon, 2 Google and 3 iOS. Order and repeated stores are kept,
// because the cases below depend on which entry comes first.
nlohmann::json Ids(std::initializer_list<std::pair<int, const char*>> ids) {
    // Starting from an explicit array makes an empty argument give [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [store, id] : ids) list.push_back({{"store", store}, {"iapId", id}});
    return list;
}

class IAPConfigModelTest : public zintar::testing::CatalogueTest {
protected:
    // Rows have to be in the table before this call, since the returned model has already been
    // through Init. Each call builds a new model, so a loop can refill the table and start over.
    std::unique_ptr<IAPConfigModel> Model() {
        auto model = std::make_unique<IAPConfigModel>(db, configsSignal);
        model->Init();
        return model;
    }
};

// The editor and the Linux player count as iOS, which is why the EditorLinux case of the next test
// expects ios.id and not all.id.
TEST(StoreInfo, GoogleOnAndroidAndIOSEverywhereElse) {
    const std::vector<std::pair<RuntimePlatform, StoreType>> cases = {
        {RuntimePlatform::Android, StoreType::Google},
        {RuntimePlatform::IPhonePlayer, StoreType::iOS},
        {RuntimePlatform::EditorLinux, StoreType::iOS},
        {RuntimePlatform::LinuxPlayer, StoreType::iOS},
    };
    for (const auto& [platform, store] : cases) {
        engine::Application::SetPlatform(platform);
        EXPECT_EQ(StoreInfo::CurrentStoreType(), store) << engine::Application::PlatformName(platform);
    }
}

// The first entry of the running store wins, and only without one does the first entry with store
// 0 count. List order decides only between entries of the same store: on Android {0, all.id}, {2,
// google.id} gives google.id although it comes second. In the last case there is no entry for
// store 2, so Amazon's is passed over and all.first is taken.
TEST_F(IAPConfigModelTest, PicksTheRunningStoresProductIdThenTheOneForAllStores) {
    struct Case {
        RuntimePlatform platform;
        nlohmann::json ids;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {RuntimePlatform::Android, Ids({{0, "all.id"}, {2, "google.id"}}), "google.id"},
        {RuntimePlatform::IPhonePlayer, Ids({{0, "all.id"}, {2, "google.id"}}), "all.id"},
        {RuntimePlatform::IPhonePlayer, Ids({{2, "google.id"}, {3, "ios.id"}, {3, "ios.second"}}), "ios.id"},
        {RuntimePlatform::EditorLinux, Ids({{3, "ios.id"}, {0, "all.id"}}), "ios.id"},
        {RuntimePlatform::Android, Ids({{1, "amazon.id"}, {0, "all.first"}, {0, "all.second"}}), "all.first"},
    };
    for (const auto& c : cases) {
        // Each case reuses the id Pack, so the row of the case before has to go first.
        Sql(Local(), "DELETE FROM iap_config");
        Rows("iap_config", nlohmann::json::array({{{"id", "Pack"}, {"iapData", c.ids}}}));
        engine::Application::SetPlatform(c.platform);
        auto model = Model();
        // Created after the model, so the check for errors is about the two lookups and not about
        // loading.
        engine::LogCapture log;
        EXPECT_EQ(model->GetIAPId("Pack"), c.expected) << c.ids.dump();
        EXPECT_EQ(model->GetIAPId(*model->GetIAP("Pack")), c.expected);
        EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
    }
}

// GetStoreSpecificIapId reports a missing product id as nullopt, while GetIAPId turns it into the
// empty string and logs an error. The message tells a row without a usable id (AmazonOnly,
// Nothing) from an id without a row (Missing).
TEST_F(IAPConfigModelTest, NoProductIdForTheStoreOrNoRowGivesTheEmptyIdAndAnError) {
    Rows("iap_config", nlohmann::json::array({{{"id", "AmazonOnly"}, {"iapData", Ids({{1, "amazon.id"}})}},
                                              {{"id", "Nothing"}}}));
    engine::Application::SetPlatform(RuntimePlatform::Android);
    auto model = Model();
    engine::LogCapture log;
    EXPECT_EQ(model->GetStoreSpecificIapId(*model->GetIAP("AmazonOnly")), std::nullopt);
    EXPECT_EQ(model->GetIAPId("AmazonOnly"), "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "IAPConfigModel - Cannot find current store iap data for iap id: AmazonOnly"));
    EXPECT_EQ(model->GetIAPId("Nothing"), "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "IAPConfigModel - Cannot find current store iap data for iap id: Nothing"));
    EXPECT_EQ(model->GetIAPId("Missing"), "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "IAPConfigModel - Cannot find IAP with id: Missing"));
}

// The reverse lookup goes by the id each row resolves to on the running store. On Android, Coins
// resolves to coins.google and Gems falls back to gems.all. CoinsAgain has the same product id as
// Coins but comes later, so Coins is the answer.
TEST_F(IAPConfigModelTest, FindsTheFirstRowByTheRunningStoresProductId) {
    Rows("iap_config",
         nlohmann::json::array({{{"id", "NoId"}},
                                {{"id", "Coins"}, {"iapData", Ids({{0, "coins.all"}, {2, "coins.google"}})}},
                                {{"id", "CoinsAgain"}, {"iapData", Ids({{2, "coins.google"}})}},
                                {{"id", "Gems"}, {"iapData", Ids({{0, "gems.all"}})}}}));
    engine::Application::SetPlatform(RuntimePlatform::Android);
    auto model = Model();
    engine::LogCapture log;
    ASSERT_NE(model->GetIAPByPurchaseId("coins.google"), nullptr);
    EXPECT_EQ(model->GetIAPByPurchaseId("coins.google")->id, "Coins");
    EXPECT_EQ(model->GetIAPByPurchaseId("gems.all")->id, "Gems");
    // The All id of a row that has a Google id is not this store's id.
    EXPECT_EQ(model->GetIAPByPurchaseId("coins.all"), nullptr);
    // A row without any product id never matches, not even the empty id.
    EXPECT_EQ(model->GetIAPByPurchaseId(""), nullptr);
    // The search passes over NoId, and the last two lookups find nothing, yet neither counts as an
    // error, unlike in GetIAPId.
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

TEST_F(IAPConfigModelTest, FieldLookupsAndCopies) {
    // The lookups below with noads use an id that differs from NoAds only in case and equals that
    // row's product id, so a match on either ground would show.
    Rows("iap_config", nlohmann::json::array({{{"id", "NoAds"},
                                               {"name", "No ads"},
                                               {"description", "Removes ads"},
                                               {"iapData", Ids({{0, "noads"}})},
                                               {"consumable", false},
                                               {"noAdsIap", true},
                                               {"isSubscription", true},
                                               {"store", "google"},
                                               {"iapId", "legacy"}},
                                              {{"id", "Coins"}, {"consumable", true}},
                                              {{"id", "NoAds"}, {"name", "Second"}}}));
    auto model = Model();
    EXPECT_EQ(model->GetName("NoAds"), "No ads");  // the first of two rows with the id
    EXPECT_EQ(model->GetDescription("NoAds"), "Removes ads");
    EXPECT_TRUE(model->GetNoAdsIAP("NoAds"));
    EXPECT_TRUE(model->IsSubscription("NoAds"));
    EXPECT_FALSE(model->GetConsumable("NoAds"));
    EXPECT_TRUE(model->GetConsumable("Coins"));
    EXPECT_FALSE(model->GetNoAdsIAP("Coins"));
    // An id without a row: empty texts and false flags.
    EXPECT_EQ(model->GetName("noads"), "");
    EXPECT_EQ(model->GetDescription("noads"), "");
    EXPECT_FALSE(model->GetNoAdsIAP("noads"));
    EXPECT_FALSE(model->IsSubscription("noads"));
    EXPECT_FALSE(model->GetConsumable("noads"));
    EXPECT_EQ(model->GetIAP("noads"), nullptr);

    auto copy = model->GetIAP("NoAds");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->store, "google");  // copies keep every field
    EXPECT_EQ(copy->iapId, "legacy");
    // Changes a plain field and an entry of the nested list, so a copy that still shared the list
    // with the model would be noticed.
    copy->name = "changed";
    copy->iapData[0].iapId = "changed";
    EXPECT_EQ(model->GetName("NoAds"), "No ads");
    EXPECT_EQ(model->GetIAP("NoAds")->iapData[0].iapId, "noads");
}

TEST(IAPConfigData, RecordFormsAndRowMapping) {
    IAPConfigData data;
    data.id = "NoAds";
    data.name = "No ads";
    data.description = "d";
    data.iapData = {IAPData(StoreType::All, "a"), IAPData(StoreType::iOS, "b")};
    data.noAdsIap = true;
    EXPECT_EQ(data.GetTableName(), "iap_config");
    EXPECT_EQ(IAPConfigData::GetServerTableName(), "IAP");
    EXPECT_EQ(data.GetId(), "NoAds");
    EXPECT_FALSE(data.IsBlob());
    EXPECT_EQ(data.ToLogString(),
              "IAPConfigData: Id:NoAds, Name:No ads, Description:d, IapData:[[IAPData: Store=All, iapId=a],"
              "[IAPData: Store=iOS, iapId=b]], Consumable:False, NoAdsIAP:True");
    EXPECT_EQ(IAPData(StoreType::Google, "x").ToString(), "[IAPData: Store=Google, iapId=x]");

    const auto json = nlohmann::json(data);
    // The store is written as its number, so the second entry, iOS, reads back as 3.
    EXPECT_EQ(json["iapData"][1]["store"], 3);
    const auto back = json.get<IAPConfigData>();
    EXPECT_EQ(nlohmann::json(back), json);
    auto clone = data.Clone();
    EXPECT_EQ(clone->ToJson(), json);

    // A key holding null is treated like a missing key. Reading null straight into a string would
    // throw in nlohmann::json, so the mapping has to handle it before the conversion.
    const auto defaults = nlohmann::json::parse(R"({"id":"x","name":null})").get<IAPConfigData>();
    EXPECT_EQ(defaults.name, "");
    EXPECT_TRUE(defaults.iapData.empty());
    EXPECT_FALSE(defaults.consumable || defaults.noAdsIap || defaults.isSubscription);
}

}  // namespace
