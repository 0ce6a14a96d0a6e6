// Every purchase, restore and replay granted exactly once, and nothing charged
// unless the grant is saved: on a real game database file whose writes fail
// where a trigger says, with the scripted store's ledger carried across
// restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreWorld.h"

namespace Zintar::testing {
namespace {

class ExactlyOnceTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        auto noAds = Product("NoAds", "com.noads", true);
        noAds["consumable"] = false;
        auto crownPack = Product("CrownPackIAP", "com.crownpack");
        crownPack["consumable"] = false;
        Rows("iap_config", nlohmann::json::array({Product("CoinsIAP", "com.coins"), noAds, crownPack}));
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Coins500"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 500}, {"iapConfigId", "CoinsIAP"}},
                 {{"id", "NoAdsItem"}, {"iapConfigId", "NoAds"}},
                 {{"id", "Crown"}, {"quantity", 1}},
                 {{"id", "Hard1000"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 1000}},
                 {{"id", "CrownPackCost"}, {"itemType", 3}, {"quantity", 1}, {"iapConfigId", "CrownPackIAP"}},
                 {{"id", "Hat"}, {"costs", {Cost("SOFT", 10)}}},
                 {{"id", "Sword"}, {"quantity", 1}},
                 {{"id", "CoinPackCost"}, {"itemType", 3}, {"costs", {Cost("SOFT", 10)}}},
             }));
        Rows("item_group_config",
             nlohmann::json::array({{{"id", "CrownPack"}, {"type", 0}, {"items", {"Crown", "Hard1000", "CrownPackCost"}}},
                                    {{"id", "CoinPack"}, {"type", 0}, {"items", {"Sword", "CoinPackCost"}}}}));
        ledger->nonConsumables = {"com.noads", "com.crownpack"};
    }

    // Every write of the state row fails from now on, as a full or read-only file would.
    static void FailWritesOf(const std::string& stateId) {
        Sql(Local(), "CREATE TRIGGER fail_" + stateId + " BEFORE UPDATE ON state WHEN NEW.state_id = '" + stateId +
                         "' BEGIN SELECT RAISE(ABORT, 'injected write failure'); END");
    }
    static void HealWrites(const std::string& stateId) { Sql(Local(), "DROP TRIGGER fail_" + stateId); }
    static std::string Stored(const std::string& stateId) {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {stateId});
    }
    // The player's rows on file.
    static std::vector<std::string> File() {
        return {Stored("currencyState"), Stored("inventoryState"), Stored("settingsState"), Stored("purchaseState")};
    }
    Answer BuyInApp(const std::string& itemId) {
        billing->NextPurchase(PurchaseIAPResultCode::Success);
        auto answer = Buy(itemId);
        Frame();
        return answer;
    }
    void RestoreAll() {
        billing->NextRestore(true, {"com.noads", "com.crownpack", "com.coins"});
        Get<RequestRestoreSignal>()->Dispatch();
        Frame();
    }
};

// Buying for 10 SOFT while the inventory could not be saved once answered
// Success, stored SOFT 90 and the item nowhere.
TEST_F(ExactlyOnceTest, ACoinPurchaseWhoseGrantCannotBeSavedChargesNothing) {
    Start();
    Give("SOFT", 100);
    FailWritesOf("inventoryState");
    const auto before = File();
    auto answer = Buy("Hat");
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
    EXPECT_EQ(Balance("SOFT"), 100);
    EXPECT_EQ(Quantity("Hat"), 0);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Could not save the charge and the grant of item - Hat"));

    HealWrites("inventoryState");
    Restart();
    EXPECT_EQ(Balance("SOFT"), 100);
    EXPECT_EQ(Quantity("Hat"), 0);
    EXPECT_EQ((*Buy("Hat"))->resultCode, BuyItemResultCode::Success);
    Restart();
    EXPECT_EQ(Balance("SOFT"), 90);
    EXPECT_EQ(Quantity("Hat"), 1);
}

TEST_F(ExactlyOnceTest, ACoinPurchaseKeepsAllOfItsWritesOrNone) {
    struct Case {
        const char* failing;
        const char* item;    // bought by id, or
        const char* group;   // a pack bought by its group
    };
    const std::vector<Case> cases = {
        {"currencyState", "Hat", nullptr},
        {"inventoryState", "Hat", nullptr},
        {"currencyState", nullptr, "CoinPack"},
        {"inventoryState", nullptr, "CoinPack"},
    };
    Start();
    Give("SOFT", 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + (c.item ? c.item : c.group));
        const auto before = File();
        FailWritesOf(c.failing);
        auto answer = c.item ? Buy(c.item) : BuyGroup(c.group);
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
        EXPECT_EQ(Balance("SOFT"), 100);
        EXPECT_EQ(Quantity("Hat") + Quantity("Sword"), 0);
        HealWrites(c.failing);
        EXPECT_EQ(File(), before);
    }
    // Healed, each is kept whole.
    EXPECT_EQ((*Buy("Hat"))->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ((*BuyGroup("CoinPack"))->resultCode, BuyItemResultCode::Success);
    Restart();
    EXPECT_EQ(Balance("SOFT"), 80);
    EXPECT_EQ(Quantity("Hat"), 1);
    EXPECT_EQ(Quantity("Sword"), 1);
}

// The same billing record delivered twice once paid twice (HARD 1,000 for 500).
TEST_F(ExactlyOnceTest, TheSameTransactionDeliveredAgainIsGrantedOnceAcrossRestarts) {
    Start();
    billing->ReportOnNextFrame("com.coins", PurchaseIAPResultCode::Success, "GPA.1");
    billing->ReportOnNextFrame("com.coins", PurchaseIAPResultCode::Success, "GPA.1");
    Frame();
    EXPECT_EQ(Balance("HARD"), 500);
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 1);
    EXPECT_TRUE(purchases->IsGranted("GPA.1"));
    Restart();
    billing->ReportOnNextFrame("com.coins", PurchaseIAPResultCode::Success, "GPA.1");
    Frame();
    EXPECT_EQ(Balance("HARD"), 500);
    // Another transaction of the same product is another purchase.
    billing->ReportOnNextFrame("com.coins", PurchaseIAPResultCode::Success, "GPA.2");
    Frame();
    EXPECT_EQ(Balance("HARD"), 1000);
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 2);
}

TEST_F(ExactlyOnceTest, ASuccessWithoutATransactionIdIsRefusedAndNotConfirmed) {
    Start();
    ledger->giveTransactionIds = false;
    auto answer = BuyInApp("Coins500");
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
    EXPECT_EQ(Balance("HARD"), 0);
    EXPECT_TRUE(ledger->confirmations.empty());
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "IAPPurchasedCommand: the purchase of com.coins carries no transaction id; nothing is granted"));
}

TEST_F(ExactlyOnceTest, AFileWithoutThePurchaseRowHasNothingGrantedAndGainsTheRowWithTheFirstGrant) {
    Sql(Local(), "DELETE FROM state WHERE state_id = 'purchaseState'");
    Start();
    EXPECT_FALSE(purchases->IsGranted("T1"));
    EXPECT_EQ((*BuyInApp("Coins500"))->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Stored("purchaseState"), "{\"grantedTransactions\":[\"T1\"]}");
    Restart();
    billing->ReportOnNextFrame("com.coins", PurchaseIAPResultCode::Success, "T1");
    Frame();
    EXPECT_EQ(Balance("HARD"), 500);
}

// No-ads and a pack (a crown and 1,000 HARD), both non-consumable, bought
// in-app: one restore reporting both once left NoAds 2, the crown 2 and HARD
// 2,000, and every further restore paid again.
TEST_F(ExactlyOnceTest, ARestoreGrantsANonConsumableOnlyWhenItIsNotHeld) {
    Start();
    EXPECT_EQ((*BuyInApp("NoAdsItem"))->resultCode, BuyItemResultCode::Success);
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    auto pack = BuyGroup("CrownPack");
    Frame();
    ASSERT_TRUE(pack->has_value());
    EXPECT_EQ((*pack)->resultCode, BuyItemResultCode::Success);
    const auto held = [this] {
        EXPECT_EQ(Quantity("NoAdsItem"), 1);
        EXPECT_EQ(Quantity("Crown"), 1);
        EXPECT_EQ(Quantity("CrownPackCost"), 1);
        EXPECT_EQ(Balance("HARD"), 1000);
        EXPECT_FALSE(settings->ShowingAds());
    };
    held();
    for (int restore = 0; restore < 2; ++restore) {
        SCOPED_TRACE(restore);
        RestoreAll();
        held();
    }
    Restart();
    RestoreAll();
    held();
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 2);

    // A new install (a fresh player file): the store's restore brings them back once.
    Sql(Local(), "UPDATE state SET state_data = '' WHERE state_id IN ('currencyState', 'inventoryState', "
                 "'settingsState', 'purchaseState')");
    Restart();
    RestoreAll();
    held();
    RestoreAll();
    held();
}

TEST_F(ExactlyOnceTest, ConfirmationFollowsTheSavedGrantAndAnUnconfirmedPurchaseComesBackOnce) {
    Start();
    // Killed after the grant was saved, before the store heard of it.
    ledger->dropConfirmations = true;
    EXPECT_EQ((*BuyInApp("Coins500"))->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Balance("HARD"), 500);
    ledger->dropConfirmations = false;
    Restart();
    Frame();  // the store delivers T1 again: not granted again, confirmed now
    EXPECT_EQ(Balance("HARD"), 500);
    EXPECT_EQ(ledger->confirmations, (std::vector<std::string>{"T1"}));
    Restart();
    Frame();
    EXPECT_EQ(Balance("HARD"), 500);

    // A grant that cannot be saved is not confirmed: the store delivers it at the next start.
    FailWritesOf("purchaseState");
    auto answer = BuyInApp("Coins500");
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
    EXPECT_EQ(Balance("HARD"), 500);
    EXPECT_EQ(ledger->confirmations.size(), 1u);
    HealWrites("purchaseState");
    Restart();
    Frame();
    EXPECT_EQ(Balance("HARD"), 1000);
    EXPECT_EQ(ledger->confirmations, (std::vector<std::string>{"T1", "T2"}));
    Restart();
    Frame();
    EXPECT_EQ(Balance("HARD"), 1000);
}

TEST_F(ExactlyOnceTest, AConsumableComesBackInARestoreOnlyWhileItWasNeverGranted) {
    Start();
    EXPECT_EQ((*BuyInApp("Coins500"))->resultCode, BuyItemResultCode::Success);
    RestoreAll();  // confirmed: the store does not restore a consumable
    EXPECT_EQ(Balance("HARD"), 500);

    FailWritesOf("currencyState");
    EXPECT_EQ((*BuyInApp("Coins500"))->resultCode, BuyItemResultCode::Error);
    HealWrites("currencyState");
    EXPECT_EQ(Balance("HARD"), 500);
    RestoreAll();  // paid, never granted: granted now, once
    EXPECT_EQ(Balance("HARD"), 1000);
    RestoreAll();
    Restart();
    Frame();
    EXPECT_EQ(Balance("HARD"), 1000);
}

TEST_F(ExactlyOnceTest, AnInAppPurchaseOrARestoreKeepsAllOfItsWritesOrNone) {
    struct Case {
        const char* failing;
        const char* item;  // bought in-app; none: a restore on a new install
    };
    const std::vector<Case> cases = {
        {"currencyState", "Coins500"},      {"purchaseState", "Coins500"},   {"inventoryState", "NoAdsItem"},
        {"settingsState", "NoAdsItem"},     {"purchaseState", "NoAdsItem"},  {"inventoryState", "CrownPackCost"},
        {"currencyState", "CrownPackCost"}, {"purchaseState", "CrownPackCost"},
        // A restore: each product is its own all-or-nothing grant; these rows are written by both.
        {"inventoryState", nullptr},        {"settingsState", nullptr},      {"purchaseState", nullptr},
    };
    // What the restore of a new install brings: the two non-consumables bought before.
    ledger->transactions.push_back({"OLD1", "com.noads", true});
    ledger->transactions.push_back({"OLD2", "com.crownpack", true});
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + (c.item ? c.item : "restore"));
        const auto before = File();
        const auto confirmations = ledger->confirmations.size();
        FailWritesOf(c.failing);
        if (c.item) {
            auto answer = BuyInApp(c.item);
            ASSERT_TRUE(answer->has_value());
            EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
        } else {
            RestoreAll();
        }
        EXPECT_EQ(Balance("HARD"), 0);
        EXPECT_EQ(Quantity("NoAdsItem") + Quantity("Crown") + Quantity("CrownPackCost"), 0);
        EXPECT_TRUE(settings->ShowingAds());
        EXPECT_EQ(ledger->confirmations.size(), confirmations);
        HealWrites(c.failing);
        EXPECT_EQ(File(), before);
        // Each case's own purchase is kept by the store, unconfirmed: forget it for the next case.
        std::erase_if(ledger->transactions, [](const BillingLedger::Transaction& t) { return !t.confirmed; });
    }
    RestoreAll();
    EXPECT_EQ(Quantity("NoAdsItem"), 1);
    EXPECT_EQ(Quantity("Crown"), 1);
    EXPECT_EQ(Balance("HARD"), 1000);
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// A grant the model refuses (its row cannot be read, or the balance would wrap)
// was recorded as done: the purchase confirmed with nothing added, the hat
// answered Success with 10 SOFT charged. Now nothing is kept, the purchase
// stays unconfirmed and the store's next delivery grants it once.
TEST_F(ExactlyOnceTest, AGrantAModelRefusesKeepsNothingAndLeavesThePurchaseUnconfirmed) {
    const std::string hardRow = R"({"currencies":[{"type":0,"key":"HARD","value":2147483600},{"type":0,"key":"SOFT","value":100}]})";
    const std::string goodRow = R"({"currencies":[{"type":0,"key":"HARD","value":0},{"type":0,"key":"SOFT","value":100}]})";
    struct Case {
        const char* what;
        const char* state;
        std::string row;  // stored before the start
        const char* item;
        bool inApp;
    };
    const Case cases[] = {
        {"in-app, the currency row unreadable", "currencyState", R"({"coins":"many","currencies":"lots"})", "Coins500", true},
        {"in-app, the balance would wrap", "currencyState", hardRow, "Coins500", true},
        {"coins, the inventory row unreadable", "inventoryState", R"({"items":"lots"})", "Hat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sql(Local(), "UPDATE state SET state_data = '" + goodRow + "' WHERE state_id = 'currencyState'");
        Sql(Local(), "UPDATE state SET state_data = '" + c.row + "' WHERE state_id = '" + c.state + "'");
        Restart();
        Frame();
        const auto before = File();
        const auto confirmations = ledger->confirmations.size();
        auto answer = c.inApp ? BuyInApp(c.item) : Buy(c.item);
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
        EXPECT_EQ(File(), before);
        EXPECT_EQ(ledger->confirmations.size(), confirmations);
        if (c.inApp) {
            EXPECT_NE(ledger->Unconfirmed("com.coins"), nullptr);
        } else {
            EXPECT_EQ(Balance("SOFT"), 100);
        }

        // Mended, the next start's delivery grants it once and confirms it.
        Sql(Local(), "UPDATE state SET state_data = '" + goodRow + "' WHERE state_id = 'currencyState'");
        Sql(Local(), "UPDATE state SET state_data = '{}' WHERE state_id = 'inventoryState'");
        Restart();
        Frame();
        EXPECT_EQ(ledger->Unconfirmed("com.coins"), nullptr);
        if (c.inApp) {
            EXPECT_EQ(Balance("HARD"), 500);
        }
        Restart();
        Frame();
        if (c.inApp) {
            EXPECT_EQ(Balance("HARD"), 500);
        }
    }
}

}  // namespace
}  // namespace Zintar::testing
