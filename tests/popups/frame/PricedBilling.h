#pragma once
// Billing for popup worlds that buy no in-app product: initialised, never
// busy, nothing purchased, and each product priced "$" + its id, so a price
// text shows which product it came from.
#include <memory>
#include <string>

#include "contracts/vexa/IBillingService.h"

namespace Zintar::testing {

class PricedBilling final : public IBillingService {
public:
    void InitBilling() override {}
    void PurchaseItem(const std::string&) override {}
    void RestorePurchases() override {}
    void ConfirmPurchase(const std::string&) override {}
    bool IsInitialised() const override { return true; }
    void ClearTransactions() override {}
    bool IsPurchaseInProgress() const override { return false; }
    bool IsRestoreInProgress() const override { return false; }
    std::string GetLocalizedPriceString(const std::string& productId) const override { return "$" + productId; }
    std::string GetISOCurrencySymbol(const std::string&) const override { return "USD"; }
    double GetPriceInLocalCurrency(const std::string&) const override { return 0; }
    bool IsPurchased(const std::string&) const override { return false; }
    bool IsConsumable(const std::string&) const override { return false; }
    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal() const override { return nullptr; }
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override { return nullptr; }
};

}  // namespace Zintar::testing
