// The purchase report after the purchase sequence's grant, against the
// scripted billing: what reaches the analytics sink, and what never does.
#include "analytics/purchase/IAPPurchasedAnalyticsCommand.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../economy/store/StoreWorld.h"

namespace Zintar::testing {
namespace {

using Purchase = PurchaseAnalytics::Purchase;

class PurchaseAnalyticsTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        Rows("iap_config", nlohmann::json::array({Product("CoinsIAP", "com.coins"), Product("GemsIAP", "com.gems")}));
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Coins500"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 500}, {"iapConfigId", "CoinsIAP"}},
                 {{"id", "Gems"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 20}, {"iapConfigId", "GemsIAP"}},
             }));
        ledger->prices = {{"com.coins", 0.99}, {"com.gems", 12}};
        ledger->currency = "CHF";
    }
};

TEST_F(PurchaseAnalyticsTest, AGrantedPurchaseIsReportedWithItsLocalPriceAndCurrency) {
    Start();
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    Buy("Coins500");
    Frame();
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    Buy("Gems");
    Frame();
    EXPECT_EQ(Balance("HARD"), 520);
    EXPECT_EQ(analytics->purchases,
              (std::vector<Purchase>{{"0.99", "CHF", "com.coins"}, {"12", "CHF", "com.gems"}}));
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 2);
}

// Only a purchase the grant accepted is revenue: cancelled, failed, and one
// delivered again after its grant was saved are not reported.
TEST_F(PurchaseAnalyticsTest, PurchasesTheGrantRefusedAreNotReported) {
    Start();
    for (auto code : {PurchaseIAPResultCode::Cancelled, PurchaseIAPResultCode::Failed}) {
        billing->NextPurchase(code, BillerErrors::PAYMENT_DECLINED);
        Buy("Coins500");
        Frame();
    }
    EXPECT_TRUE(analytics->purchases.empty());
    // Granted, but the confirmation never reached the store: delivered again at the next start.
    ledger->dropConfirmations = true;
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    Buy("Coins500");
    Frame();
    ASSERT_EQ(analytics->purchases.size(), 1u);
    ledger->dropConfirmations = false;
    Restart();
    Frame();
    EXPECT_EQ(billing->reported.size(), 1u) << "the unconfirmed purchase was delivered again";
    EXPECT_TRUE(ledger->Confirmed(ledger->transactions.back().id));
    EXPECT_EQ(Balance("HARD"), 500);
    EXPECT_EQ(analytics->purchases.size(), 1u);
}

TEST_F(PurchaseAnalyticsTest, NothingIsReportedWhileARestoreRuns) {
    Start();
    billing->NextRestore(true, {}, 3);
    Get<RequestRestoreSignal>()->Dispatch();
    ASSERT_TRUE(billing->IsRestoreInProgress());
    // A purchase billing reports on its own while the restore runs.
    billing->ReportOnNextFrame("com.coins");
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(billing->IsRestoreInProgress());
    EXPECT_EQ(Balance("HARD"), 500);
    EXPECT_TRUE(analytics->purchases.empty());
    EXPECT_EQ(log.Count("IAPPurchasedAnalyticsCommand: Execute - Skipping report to analytics since restore flag is set"), 1u);
    // After the restore a purchase is reported again.
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    Buy("Gems");
    Frame();
    EXPECT_EQ(analytics->purchases, (std::vector<Purchase>{{"12", "CHF", "com.gems"}}));
}

TEST(PurchasePriceText, DecimalsAreWrittenAsTheyAre) {
    struct Case {
        double price;
        const char* text;
    };
    const Case cases[] = {{0.99, "0.99"}, {12, "12"}, {4.5, "4.5"}, {1999.99, "1999.99"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(IAPPurchasedAnalyticsCommand::PriceText(c.price), c.text) << c.price;
}

}  // namespace
}  // namespace Zintar::testing
