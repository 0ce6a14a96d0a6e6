#pragma once
// In-app billing as the game sees it. Which class answers is decided by the
// configured service bindings; NullBillingService when they name none.
//
// A purchase or a restore is started here and ends later: billing raises
// PurchasedIAPSignal with the purchase's result (successful or not) and
// PurchasesRestoredSignal with the restore's success flag, on the main
// thread, on a later frame.
//
// Exactly once: every reported purchase carries the store's transaction id.
// The game confirms a purchase (ConfirmPurchase) only after its grant is
// saved; a store delivers a purchase it holds unconfirmed again (at the next
// start, or in a restore) until it is confirmed, and the game grants each
// transaction id once.
//
// Every operation but InitBilling answers as a billing without a store would
// (nothing starts, false, empty text), so a provider written before an
// operation existed keeps compiling and keeps meaning "no store".
#include <memory>
#include <string>

#include "contracts/economy/StoreSignals.h"

namespace Zintar {

class IBillingService {
public:
    virtual ~IBillingService() = default;
    // Starts the store connection; the start-up calls it unless "AutoInitBilling" is false.
    virtual void InitBilling() = 0;

    // Starts the purchase of a store product id; the outcome arrives as PurchasedIAPSignal.
    virtual void PurchaseItem(const std::string& itemId) { (void)itemId; }
    // The grant of the purchase with this transaction id is saved: the store
    // may finish it and stop delivering it. Sent again for a delivery already
    // granted; the store ignores a confirmation it has had.
    virtual void ConfirmPurchase(const std::string& transactionId) { (void)transactionId; }
    // Starts a restore; the outcome arrives as PurchasesRestoredSignal.
    virtual void RestorePurchases() {}
    // The store answered its initialisation.
    virtual bool IsInitialised() const { return false; }
    // Forgets the locally kept record of bought products.
    virtual void ClearTransactions() {}
    virtual bool IsPurchaseInProgress() const { return false; }
    virtual bool IsRestoreInProgress() const { return false; }
    // The store's price text for a product id; may be empty.
    virtual std::string GetLocalizedPriceString(const std::string& itemId) const {
        (void)itemId;
        return {};
    }
    // The store's price of a product in the player's local currency; 0 when unknown.
    virtual double GetPriceInLocalCurrency(const std::string& itemId) const {
        (void)itemId;
        return 0;
    }
    // The ISO 4217 code of that local currency; empty when unknown.
    virtual std::string GetISOCurrencySymbol(const std::string& itemId) const {
        (void)itemId;
        return {};
    }
    virtual bool IsPurchased(const std::string& itemId) const {
        (void)itemId;
        return false;
    }
    virtual bool IsConsumable(const std::string& itemId) const {
        (void)itemId;
        return false;
    }

    // The singletons billing raises; none for a billing that was never injected.
    virtual std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal() const { return nullptr; }
    virtual std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const { return nullptr; }
};

}  // namespace Zintar
