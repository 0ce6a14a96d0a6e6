#pragma once
// A billing stand-in that plays a script. It records every request, keeps a
// purchase (or a restore) in progress until its outcome is reported, and
// reports each outcome on a later engine frame: BillingFrames (a component on
// a scene object) steps it once per frame.
//
//   billing->NextPurchase(PurchaseIAPResultCode::Cancelled);   // how the next purchase ends
//   store->BuyItem("Coins", CurrencyType::HardCurrency);        // requested, in progress
//   Frame();                                                    // reported now
//
// A purchase without a scripted outcome stays in progress until Finish().
//
// Like a store, it gives every successful purchase a transaction id ("T1",
// "T2", ...) and keeps it unconfirmed until the game confirms it: InitBilling
// delivers every unconfirmed purchase again on the next frame, and a restore
// reports a listed product by its unconfirmed transaction when it has one,
// else a non-consumable one bought before under a new id ("R1", ...); a
// consumable without an unconfirmed transaction is not restored. The ledger outlives the billing
// object, so a restarted game meets the same store.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "contracts/economy/StoreSignals.h"
#include "economy/store/PurchaseIAPResult.h"
#include "platform/engine/Component.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar::testing {

// The store's side: transactions and confirmations, kept across restarts.
struct BillingLedger {
    struct Transaction {
        std::string id;
        std::string product;
        bool confirmed = false;
    };
    std::vector<Transaction> transactions;
    std::vector<std::string> confirmations;
    // Products sold as non-consumables; every other is consumable.
    std::set<std::string> nonConsumables;
    // A game killed before its confirmation reached the store.
    bool dropConfirmations = false;
    // False: a store that gives its purchases no transaction id.
    bool giveTransactionIds = true;
    int lastId = 0;
    int lastRestoreId = 0;
    // The store's local prices by product (0 when missing) and its currency.
    std::map<std::string, double> prices;
    std::string currency = "EUR";

    std::string NewTransaction(const std::string& product) {
        transactions.push_back({"T" + std::to_string(++lastId), product, false});
        return transactions.back().id;
    }
    const Transaction* Unconfirmed(const std::string& product) const {
        for (const auto& t : transactions)
            if (t.product == product && !t.confirmed) return &t;
        return nullptr;
    }
    bool Bought(const std::string& product) const {
        return std::any_of(transactions.begin(), transactions.end(),
                           [&product](const Transaction& t) { return t.product == product; });
    }
    bool Confirmed(const std::string& id) const {
        return std::any_of(transactions.begin(), transactions.end(),
                           [&id](const Transaction& t) { return t.id == id && t.confirmed; });
    }
};

class ScriptedBilling final : public IBillingService {
public:
    struct Outcome {
        PurchaseIAPResultCode code = PurchaseIAPResultCode::Success;
        BillerErrors error = BillerErrors::NO_ERROR;
        // The product reported; empty reports the product that was asked for.
        std::string reportedProduct;
        int frames = 1;
        // A delivery of a known transaction (a replay); empty: a new one for a success.
        std::string transactionId;
    };
    struct Restore {
        bool success = true;
        // Each reported as a successful purchase before the restore ends.
        std::vector<std::string> products;
        int frames = 1;
    };

    std::shared_ptr<PurchasedIAPSignal> purchased;
    std::shared_ptr<PurchasesRestoredSignal> restored;
    std::shared_ptr<BillingLedger> ledger;

    ScriptedBilling(std::shared_ptr<PurchasedIAPSignal> purchasedSignal,
                    std::shared_ptr<PurchasesRestoredSignal> restoredSignal,
                    std::shared_ptr<BillingLedger> storeLedger = std::make_shared<BillingLedger>())
        : purchased(std::move(purchasedSignal)), restored(std::move(restoredSignal)), ledger(std::move(storeLedger)) {}

    // The script.
    void NextPurchase(PurchaseIAPResultCode code, BillerErrors error = BillerErrors::NO_ERROR,
                      std::string reportedProduct = {}, int frames = 1) {
        purchaseScript_.push_back({code, error, std::move(reportedProduct), frames, {}});
    }
    void NextRestore(bool success, std::vector<std::string> products = {}, int frames = 1) {
        restoreScript_.push_back({success, std::move(products), frames});
    }
    // Ends the purchase in progress on the next frame.
    void Finish(PurchaseIAPResultCode code, BillerErrors error = BillerErrors::NO_ERROR) {
        pendingPurchase_ = Outcome{code, error, {}, 1, {}};
    }
    // A purchase the store never asked for (a deferred one, one made at start-up);
    // with a transaction id, that transaction delivered (again).
    void ReportOnNextFrame(std::string productId, PurchaseIAPResultCode code = PurchaseIAPResultCode::Success,
                           std::string transactionId = {}) {
        unasked_.push_back({code, BillerErrors::NO_ERROR, std::move(productId), 1, std::move(transactionId)});
    }

    // What was asked.
    std::vector<std::string> purchaseRequests;
    int restoreRequests = 0;
    int initRequests = 0;
    std::vector<std::shared_ptr<PurchaseIAPResult>> reported;

    // A store connection: every unconfirmed purchase is delivered again.
    void InitBilling() override {
        ++initRequests;
        for (const auto& t : ledger->transactions)
            if (!t.confirmed) unasked_.push_back({PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR, t.product, 1, t.id});
    }
    void ConfirmPurchase(const std::string& transactionId) override {
        if (ledger->dropConfirmations) return;
        ledger->confirmations.push_back(transactionId);
        for (auto& t : ledger->transactions)
            if (t.id == transactionId) t.confirmed = true;
    }
    void PurchaseItem(const std::string& itemId) override {
        purchaseRequests.push_back(itemId);
        purchaseInProgress_ = true;
        asked_ = itemId;
        pendingPurchase_.reset();
        if (!purchaseScript_.empty()) {
            pendingPurchase_ = purchaseScript_.front();
            purchaseScript_.pop_front();
        }
    }
    void RestorePurchases() override {
        ++restoreRequests;
        restoreInProgress_ = true;
        pendingRestore_ = restoreScript_.empty() ? Restore{} : restoreScript_.front();
        if (!restoreScript_.empty()) restoreScript_.pop_front();
    }
    bool IsPurchaseInProgress() const override { return purchaseInProgress_; }
    bool IsRestoreInProgress() const override { return restoreInProgress_; }
    std::string GetLocalizedPriceString(const std::string& itemId) const override { return "$ " + itemId; }
    double GetPriceInLocalCurrency(const std::string& itemId) const override {
        auto it = ledger->prices.find(itemId);
        return it == ledger->prices.end() ? 0 : it->second;
    }
    std::string GetISOCurrencySymbol(const std::string&) const override { return ledger->currency; }
    bool IsPurchased(const std::string&) const override { return false; }
    bool IsConsumable(const std::string& itemId) const override { return ledger->nonConsumables.count(itemId) == 0; }
    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal() const override { return purchased; }
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override { return restored; }

    // One frame: every outcome whose frames have run out is reported.
    void Step() {
        for (auto it = unasked_.begin(); it != unasked_.end();) {
            if (--it->frames > 0) {
                ++it;
                continue;
            }
            const Outcome outcome = *it;
            it = unasked_.erase(it);
            Report(outcome.reportedProduct, outcome);
        }
        if (pendingPurchase_ && --pendingPurchase_->frames <= 0) {
            const Outcome outcome = *pendingPurchase_;
            pendingPurchase_.reset();
            purchaseInProgress_ = false;  // cleared first: a listener may start the next purchase
            Report(outcome.reportedProduct.empty() ? asked_ : outcome.reportedProduct, outcome);
        }
        if (restoreInProgress_ && --pendingRestore_.frames <= 0) {
            const Restore restore = pendingRestore_;
            for (const auto& product : restore.products) {
                std::string id;
                if (const auto* unconfirmed = ledger->Unconfirmed(product)) id = unconfirmed->id;
                else if (ledger->nonConsumables.count(product) && ledger->Bought(product))
                    id = "R" + std::to_string(++ledger->lastRestoreId);
                else continue;
                Report(product, Outcome{PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR, product, 0, id});
            }
            restoreInProgress_ = false;
            restored->Dispatch(restore.success);
        }
    }

private:
    void Report(const std::string& product, const Outcome& outcome) {
        std::string id = outcome.transactionId;
        if (id.empty() && outcome.code == PurchaseIAPResultCode::Success) {
            id = ledger->NewTransaction(product);
            if (!ledger->giveTransactionIds) id.clear();
        }
        auto result =
            std::make_shared<PurchaseIAPResult>(InAppPurchasableItem(product), outcome.code, outcome.error, id);
        reported.push_back(result);
        purchased->Dispatch(result);
    }

    std::deque<Outcome> purchaseScript_;
    std::deque<Restore> restoreScript_;
    std::vector<Outcome> unasked_;
    std::optional<Outcome> pendingPurchase_;
    Restore pendingRestore_;
    std::string asked_;
    bool purchaseInProgress_ = false;
    bool restoreInProgress_ = false;
};

// Steps the scripted billing once per engine frame, in the update phase.
class BillingFrames final : public engine::Component {
public:
    explicit BillingFrames(std::shared_ptr<ScriptedBilling> billing) : billing_(std::move(billing)) {}
    void OnUpdate() override { billing_->Step(); }

private:
    std::shared_ptr<ScriptedBilling> billing_;
};

}  // namespace Zintar::testing
