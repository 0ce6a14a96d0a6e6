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
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/economy/StoreSignals.h"
#include "economy/store/PurchaseIAPResult.h"
#include "platform/engine/Component.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar::testing {

class ScriptedBilling final : public IBillingService {
public:
    struct Outcome {
        PurchaseIAPResultCode code = PurchaseIAPResultCode::Success;
        BillerErrors error = BillerErrors::NO_ERROR;
        // The product reported; empty reports the product that was asked for.
        std::string reportedProduct;
        int frames = 1;
    };
    struct Restore {
        bool success = true;
        // Each reported as a successful purchase before the restore ends.
        std::vector<std::string> products;
        int frames = 1;
    };

    std::shared_ptr<PurchasedIAPSignal> purchased;
    std::shared_ptr<PurchasesRestoredSignal> restored;

    ScriptedBilling(std::shared_ptr<PurchasedIAPSignal> purchasedSignal,
                    std::shared_ptr<PurchasesRestoredSignal> restoredSignal)
        : purchased(std::move(purchasedSignal)), restored(std::move(restoredSignal)) {}

    // The script.
    void NextPurchase(PurchaseIAPResultCode code, BillerErrors error = BillerErrors::NO_ERROR,
                      std::string reportedProduct = {}, int frames = 1) {
        purchaseScript_.push_back({code, error, std::move(reportedProduct), frames});
    }
    void NextRestore(bool success, std::vector<std::string> products = {}, int frames = 1) {
        restoreScript_.push_back({success, std::move(products), frames});
    }
    // Ends the purchase in progress on the next frame.
    void Finish(PurchaseIAPResultCode code, BillerErrors error = BillerErrors::NO_ERROR) {
        pendingPurchase_ = Outcome{code, error, {}, 1};
    }
    // A purchase the store never asked for (a deferred one, one made at start-up).
    void ReportOnNextFrame(std::string productId, PurchaseIAPResultCode code = PurchaseIAPResultCode::Success) {
        unasked_.push_back({code, BillerErrors::NO_ERROR, std::move(productId), 1});
    }

    // What was asked.
    std::vector<std::string> purchaseRequests;
    int restoreRequests = 0;
    int initRequests = 0;
    std::vector<std::shared_ptr<PurchaseIAPResult>> reported;

    void InitBilling() override { ++initRequests; }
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
    bool IsPurchased(const std::string&) const override { return false; }
    bool IsConsumable(const std::string&) const override { return true; }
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
            for (const auto& product : restore.products)
                Report(product, Outcome{PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR, product, 0});
            restoreInProgress_ = false;
            restored->Dispatch(restore.success);
        }
    }

private:
    void Report(const std::string& product, const Outcome& outcome) {
        auto result = std::make_shared<PurchaseIAPResult>(InAppPurchasableItem(product), outcome.code, outcome.error);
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
