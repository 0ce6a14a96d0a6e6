#pragma once
// The game's IBillingService over the SDK billing service (VexaBillingService,
// taken from the SDK manager after injection, or at the first call once the
// SDK is set up). Every call is forwarded unchanged; the hub's purchase and
// restore reports become PurchasedIAPSignal and PurchasesRestoredSignal,
// raised inside the hub's callback. ConfirmPurchase reaches the SDK service,
// which lets the store finish the transaction.
//
// Without the SDK billing service (the SDK not set up) it answers as a
// billing without a store: nothing starts, false, empty text, 0.
#include <memory>
#include <string>

#include "contracts/vexa/IBillingService.h"
#include "platform/ioc/InjectionBinder.h"
#include "vexa/billing/VexaBillingService.h"

namespace Zintar {

class EngineIAPProvider final : public IBillingService {
public:
    ~EngineIAPProvider() override;
    void Inject(ioc::Injector& in);
    void PostConstruct();

    void InitBilling() override;
    void PurchaseItem(const std::string& itemId) override;
    void ConfirmPurchase(const std::string& transactionId) override;
    void RestorePurchases() override;
    bool IsInitialised() const override;
    bool IsPurchaseInProgress() const override;
    bool IsRestoreInProgress() const override;
    std::string GetLocalizedPriceString(const std::string& itemId) const override;
    double GetPriceInLocalCurrency(const std::string& itemId) const override;
    std::string GetISOCurrencySymbol(const std::string& itemId) const override;
    bool IsPurchased(const std::string& itemId) const override;
    bool IsConsumable(const std::string& itemId) const override;
    void ClearTransactions() override;

    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal() const override { return purchasedIAPSignal_; }
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override {
        return purchasesRestoredSignal_;
    }

private:
    Plugins::Vexa::IVexaBilling* Billing() const;

    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal_;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal_;
    mutable std::shared_ptr<Plugins::Vexa::IVexaBilling> billing_;
    std::int64_t purchasedHandler_ = 0;
    std::int64_t restoredHandler_ = 0;
};

}  // namespace Zintar

namespace Zintar::Plugins::Vexa {
// The SDK manager's billing service ("Zintar.Plugins.Vexa.VexaBillingService"); null before set-up.
std::shared_ptr<IVexaBilling> GetBilling();
}  // namespace Zintar::Plugins::Vexa
