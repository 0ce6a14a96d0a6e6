/*
 * Checks the purchasing flow from the listener's side against a scripted store. Initialize,
 * InitiatePurchase and RestoreTransactions only queue their answers, and the callbacks run inside
 * Deliver, so each test makes a request, delivers, then compares what the listener recorded with
 * the store's lists of unconfirmed and finished transactions. The listener's answer decides where
 * a purchase goes: Pending leaves it unconfirmed, Complete finishes it at once. The controller and
 * extension pointers reach the listener only through a successful initialisation, so they are used
 * only after a delivery.
 */
#include "platform/store/Purchasing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace store;

// Records every callback; answers Pending or Complete as told.
struct Listener : IStoreListener {
    // Null until OnInitialized runs, which is how the tests tell a delivered initialisation from
    // one that is queued or failed. Neither pointer is owned here.
    IStoreController* controller = nullptr;
    IAppleExtensions* apple = nullptr;
    std::vector<InitializationFailureReason> initFailures;
    std::vector<std::string> processed;  // "storeId/transactionId"
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
    ProcessingResult answer = ProcessingResult::Pending;

    void OnInitialized(IStoreController& c, IAppleExtensions& e) override {
        controller = &c;
        apple = &e;
    }
    void OnInitializeFailed(InitializationFailureReason r) override { initFailures.push_back(r); }
    ProcessingResult ProcessPurchase(const PurchaseEvent& e) override {
        // The id is looked up under "GooglePlay" whichever store runs; for the catalogue below
        // that gives the product's own id, as in "com.game.coins/txn-1".
        processed.push_back(e.purchasedProduct.definition.StoreSpecificId("GooglePlay") + "/" +
                            e.purchasedProduct.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        // Keeps the catalogue id rather than the store's.
        failed.emplace_back(p.definition.id, r);
    }
};

// Order matters: the metadata test reads coins as product 0 and noads as product 1.
ConfigurationBuilder Catalogue() {
    ConfigurationBuilder b;
    b.AddProduct("com.game.coins", ProductType::Consumable, {{"GooglePlay", "com.game.coins"}});
    b.AddProduct("com.game.noads", ProductType::NonConsumable, {{"GooglePlay", "com.game.noads"}});
    return b;
}

struct PurchasingTest : ::testing::Test {
    ScriptedStore store;
    Listener listener;
    // Delivers straight away, so the controller is set on return unless a failure is scripted. A
    // test that must look between the request and its answer calls Initialize itself.
    void Start() {
        Purchasing::Initialize(listener, Catalogue(), store);
        store.Deliver();
    }
};

TEST_F(PurchasingTest, InitialisationArrivesOnDeliveryWithTheCatalogueAndItsMetadata) {
    store.Describe("com.game.coins", {"$0.99", "Coins", "A pile", "USD", 0.99});
    Purchasing::Initialize(listener, Catalogue(), store);
    EXPECT_EQ(listener.controller, nullptr);
    EXPECT_EQ(store.Deliver(), 1);
    ASSERT_NE(listener.controller, nullptr);
    auto products = listener.controller->Products();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(products[0].metadata.isoCurrencyCode, "USD");
    EXPECT_FALSE(products[0].hasReceipt);
    // Nobody described noads, and the fixture's store leaves its price empty instead of making one
    // up.
    EXPECT_EQ(products[1].metadata.localizedPriceString, "");
}

// The store the game starts with prices what it sells, so a shop row shows a price;
// a described product keeps its own metadata.
TEST_F(PurchasingTest, TheSimulatedStorePricesWhatNobodyDescribed) {
    Purchasing::UseStore(nullptr);
    auto& simulated = Purchasing::Store();
    simulated.Describe("com.game.coins", {"$1.99", "Coins", "A pile", "USD", 1.99});
    Purchasing::Initialize(listener, Catalogue(), simulated);
    simulated.Deliver();
    ASSERT_NE(listener.controller, nullptr);
    EXPECT_EQ(listener.controller->WithId("com.game.coins")->metadata.localizedPriceString, "$1.99");
    EXPECT_EQ(listener.controller->WithId("com.game.noads")->metadata.localizedPriceString,
              ScriptedStore::SimulatedPrice);
    // The simulated store is reached through Purchasing and is not a member of the fixture, so the
    // listener is taken off it before the fixture destroys that listener.
    simulated.Detach(listener);
    Purchasing::UseStore(nullptr);
}

TEST_F(PurchasingTest, InitialisationFailsWithTheScriptedReasonUntilCleared) {
    store.FailInitialization(InitializationFailureReason::AppNotKnown);
    Start();
    EXPECT_EQ(listener.controller, nullptr);
    ASSERT_EQ(listener.initFailures.size(), 1u);
    EXPECT_EQ(listener.initFailures[0], InitializationFailureReason::AppNotKnown);
    // An empty optional clears the scripted reason, so the same listener can then be initialised.
    store.FailInitialization(std::nullopt);
    Start();
    EXPECT_NE(listener.controller, nullptr);
}

TEST_F(PurchasingTest, PendingPurchaseStaysUnconfirmedAndIsHandedOverAgainAtTheNextStart) {
    Start();
    listener.controller->InitiatePurchase("com.game.coins");
    EXPECT_TRUE(listener.processed.empty());
    store.Deliver();
    ASSERT_EQ(listener.processed, (std::vector<std::string>{"com.game.coins/txn-1"}));
    EXPECT_EQ(store.UnconfirmedTransactions(), (std::vector<std::string>{"txn-1"}));

    // The app stops before confirming; the next start hands it over again.
    Listener next;
    // Complete finishes the transaction as it is handed over, with no call to
    // ConfirmPendingPurchase.
    next.answer = ProcessingResult::Complete;
    // The same store object stands for what survives the restart. One delivery brings both the
    // initialisation and the old purchase, still under txn-1.
    Purchasing::Initialize(next, Catalogue(), store);
    store.Deliver();
    EXPECT_EQ(next.processed, (std::vector<std::string>{"com.game.coins/txn-1"}));
    EXPECT_TRUE(store.UnconfirmedTransactions().empty());
    EXPECT_EQ(store.FinishedTransactions(), (std::vector<std::string>{"txn-1"}));
}

TEST_F(PurchasingTest, ConfirmFinishesOnlyTheNamedTransactionAndAConsumableSellsAgain) {
    Start();
    listener.controller->InitiatePurchase("com.game.coins");
    store.Deliver();
    auto product = listener.controller->WithId("com.game.coins");
    ASSERT_TRUE(product && product->hasReceipt);
    EXPECT_EQ(product->transactionId, "txn-1");
    // An unconfirmed consumable is not sold again.
    listener.controller->InitiatePurchase("com.game.coins");
    store.Deliver();
    ASSERT_EQ(listener.failed.size(), 1u);
    EXPECT_EQ(listener.failed[0].second, PurchaseFailureReason::ExistingPurchasePending);

    // Same product, but a transaction id the store never issued: confirming goes by the
    // transaction, so txn-1 must stay unconfirmed.
    Product other = *product;
    other.transactionId = "txn-99";
    listener.controller->ConfirmPendingPurchase(other);
    EXPECT_EQ(store.UnconfirmedTransactions().size(), 1u);
    listener.controller->ConfirmPendingPurchase(*product);
    listener.controller->ConfirmPendingPurchase(*product);  // again: ignored
    EXPECT_EQ(store.FinishedTransactions(), (std::vector<std::string>{"txn-1"}));
    // Confirming a consumable takes its receipt away, and the product can be bought again.
    EXPECT_FALSE(listener.controller->WithId("com.game.coins")->hasReceipt);

    listener.controller->InitiatePurchase("com.game.coins");
    store.Deliver();
    // The refused attempt used up no number: the first sale was txn-1, the next is txn-2.
    EXPECT_EQ(listener.processed.back(), "com.game.coins/txn-2");
}

TEST_F(PurchasingTest, FailuresCarryTheirReason) {
    const PurchaseFailureReason reasons[] = {
        PurchaseFailureReason::UserCancelled,    PurchaseFailureReason::PaymentDeclined,
        PurchaseFailureReason::SignatureInvalid, PurchaseFailureReason::DuplicateTransaction,
        PurchaseFailureReason::Unknown,          PurchaseFailureReason::PurchasingUnavailable,
    };
    Start();
    for (auto reason : reasons) {
        // Scripted anew on each turn, before the purchase it is meant for.
        store.FailNextPurchase(reason);
        listener.controller->InitiatePurchase("com.game.coins");
        store.Deliver();
        ASSERT_FALSE(listener.failed.empty());
        EXPECT_EQ(listener.failed.back().second, reason);
    }
    EXPECT_EQ(listener.failed.size(), std::size(reasons));
    EXPECT_TRUE(listener.processed.empty());
    EXPECT_TRUE(store.UnconfirmedTransactions().empty());

    // An id outside the catalogue still answers through OnPurchaseFailed, with a product carrying
    // the id that was asked for.
    listener.controller->InitiatePurchase("com.game.unknown");
    store.Deliver();
    EXPECT_EQ(listener.failed.back(), std::make_pair(std::string("com.game.unknown"),
                                                     PurchaseFailureReason::ProductUnavailable));
}

TEST_F(PurchasingTest, OwnedNonConsumableKeepsItsReceiptAndIsNotSoldTwice) {
    listener.answer = ProcessingResult::Complete;
    Start();
    listener.controller->InitiatePurchase("com.game.noads");
    store.Deliver();
    // Unlike a consumable, a finished non-consumable keeps its receipt, which marks it as owned.
    EXPECT_TRUE(listener.controller->WithId("com.game.noads")->hasReceipt);
    listener.controller->InitiatePurchase("com.game.noads");
    store.Deliver();
    ASSERT_EQ(listener.failed.size(), 1u);
    // Owned products are refused with the same reason as a consumable awaiting confirmation.
    EXPECT_EQ(listener.failed[0].second, PurchaseFailureReason::ExistingPurchasePending);
}

TEST_F(PurchasingTest, RestoreHandsOverOwnedAndUnconfirmedButNotFinishedConsumables) {
    listener.answer = ProcessingResult::Complete;
    Start();
    listener.controller->InitiatePurchase("com.game.coins");
    listener.controller->InitiatePurchase("com.game.noads");
    store.Deliver();
    // Drops the two purchases just made, so that what follows counts restored ones only.
    listener.processed.clear();

    std::vector<bool> answers;
    // The lambda holds answers by reference and runs in the delivery, so answers must outlive that
    // call.
    listener.apple->RestoreTransactions([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    store.Deliver();
    // Coins was txn-1 and is finished, hence spent; noads comes back under its original txn-2, not
    // a new number.
    EXPECT_EQ(listener.processed, (std::vector<std::string>{"com.game.noads/txn-2"}));
    EXPECT_EQ(answers, (std::vector<bool>{true}));

    store.RestoreAnswer(false);
    listener.apple->RestoreTransactions([&](bool ok) { answers.push_back(ok); });
    store.Deliver();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // A restore that answers false hands nothing over: the one entry is from the first restore.
    EXPECT_EQ(listener.processed.size(), 1u);
}

TEST_F(PurchasingTest, ADetachedListenerHearsNothingMore) {
    Start();
    listener.controller->InitiatePurchase("com.game.coins");
    // Detached while the purchase is still queued, so the sale is dropped altogether and leaves no
    // unconfirmed transaction behind.
    store.Detach(listener);
    store.Deliver();
    EXPECT_TRUE(listener.processed.empty());
    EXPECT_TRUE(store.UnconfirmedTransactions().empty());
}

TEST_F(PurchasingTest, StoreSpecificIdsAreUsedForTheRunningStore) {
    ScriptedStore apple("AppleAppStore");
    ConfigurationBuilder b;
    b.AddProduct("coins", ProductType::Consumable, {{"GooglePlay", "g.coins"}, {"AppleAppStore", "a.coins"}});
    apple.Describe("a.coins", {"1,09 €", "", "", "EUR", 1.09});
    Purchasing::Initialize(listener, b, apple);
    apple.Deliver();
    // Lookup takes the running store's id, a.coins, and finds the product whose own id is coins;
    // the other store's g.coins finds nothing.
    auto p = listener.controller->WithId("a.coins");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->definition.id, "coins");
    EXPECT_EQ(p->metadata.isoCurrencyCode, "EUR");
    EXPECT_FALSE(listener.controller->WithId("g.coins"));
}

TEST_F(PurchasingTest, SubscriptionAnswersAreScriptedPerStoreId) {
    SubscriptionInfo info;
    info.subscribed = SubscriptionResult::True;
    info.expired = SubscriptionResult::False;
    // No initialisation is needed, as the answer is kept in the store itself. The product id was
    // left unset in info and is filled in from the id given here.
    store.Subscription("com.game.vip", info);
    auto got = store.SubscriptionOf("com.game.vip");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->productId, "com.game.vip");
    EXPECT_EQ(got->subscribed, SubscriptionResult::True);
    EXPECT_EQ(got->cancelled, SubscriptionResult::Unsupported);
    EXPECT_FALSE(store.SubscriptionOf("com.game.coins"));
}

}  // namespace
