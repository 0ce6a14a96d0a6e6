#pragma once
// Billing where no store is configured: starting it only says so. A purchase
// or a restore asked of it is logged and never ends (no signal is raised),
// a confirmation is ignored, every question answers false or empty text.
#include <memory>
#include <string>

#include "platform/ioc/InjectionBinder.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar {

class NullBillingService final : public IBillingService {
public:
    // Optional: a null billing made by hand has no signals.
    void Inject(ioc::Injector& in);

    // Writes "Init Billing" to the engine log; no store is contacted.
    void InitBilling() override;
    // Logged; no outcome arrives.
    void PurchaseItem(const std::string& itemId) override;
    void RestorePurchases() override;
    // Nothing was ever delivered: ignored.
    void ConfirmPurchase(const std::string&) override {}
    // Nothing to wait for: it counts as initialised.
    bool IsInitialised() const override { return true; }
    void ClearTransactions() override {}
    bool IsPurchaseInProgress() const override { return false; }
    bool IsRestoreInProgress() const override { return false; }
    std::string GetLocalizedPriceString(const std::string&) const override { return {}; }
    std::string GetISOCurrencySymbol(const std::string&) const override { return "USD"; }
    double GetPriceInLocalCurrency(const std::string&) const override { return 0; }
    bool IsPurchased(const std::string&) const override { return false; }
    bool IsConsumable(const std::string&) const override { return false; }
    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal() const override { return purchasedIAPSignal_; }
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override {
        return purchasesRestoredSignal_;
    }

private:
    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal_;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal_;
};

}  // namespace Zintar
