#pragma once
// The SDK's billing service: sells the catalogue of the SDK configuration
// ("billing", "iaps") through the purchasing package and reports every
// outcome through the hub (onBillingInit, onBillingPurchased,
// onBillingPurchaseRestored). It also decides no-ads (VexaMgr PurchaseAd /
// CancelPurchaseAd), keeps the local record "VexaBillingIAPs" of bought
// non-subscription products and tells the purchase campaign what happens.
//
// Exactly once:
// - every reported purchase carries the store's transaction id;
// - a transaction is left pending with the store when it is reported and is
//   confirmed only by ConfirmPurchase(transaction id), which the game calls
//   once the grant is saved; an unconfirmed one is handed over again by the
//   store at the next start (and reported again, with the same id).
//
// Ids: every per-item call takes a store id or a config id; an id that is
// neither resolves to nothing and answers false / empty / 0.
// One purchase at a time: a request while one runs is dropped with a log
// line and reports nothing, as does one before initialisation or for an
// unknown id. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "economy/store/InAppPurchasableItem.h"
#include "platform/store/Purchasing.h"
#include "vexa/billing/SubscriptionItemInfo.h"
#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class IVexaBilling : public IVexaService {
public:
    virtual bool IsInitialised() const = 0;
    virtual bool IsPurchaseInProgress() const = 0;
    virtual bool IsRestoreInProgress() const = 0;
    virtual void InitBilling() = 0;
    virtual void RestorePurchases() = 0;
    virtual void PurchaseItem(const std::string& itemId) = 0;
    virtual bool IsPurchased(const std::string& itemId) const = 0;
    virtual bool IsConsumable(const std::string& itemId) const = 0;
    virtual std::string GetLocalizedPriceString(const std::string& itemId) const = 0;
    virtual std::string GetISOCurrencySymbol(const std::string& itemId) const = 0;
    virtual double GetPriceInLocalCurrency(const std::string& itemId) const = 0;
    virtual void ClearTransactions() = 0;
    virtual bool IsNoAdsItem(const std::string& itemId) const = 0;
    virtual std::optional<std::string> GetMainId(const std::string& iapId) const = 0;
    virtual std::shared_ptr<SubscriptionItemInfo> GetSubscriptionInfo(const std::string& itemId) const = 0;
    // The grant of this transaction is saved: the store may finish it.
    virtual void ConfirmPurchase(const std::string& transactionId) = 0;
};

class VexaBillingService final : public IVexaBilling, public store::IStoreListener {
public:
    static constexpr const char* IapsKey = "VexaBillingIAPs";

    explicit VexaBillingService(IVexaServiceManager& manager);
    ~VexaBillingService() override;

    bool IsInitialised() const override { return isInitialised_; }
    bool IsPurchaseInProgress() const override { return isPurchaseInProgress_; }
    bool IsRestoreInProgress() const override { return isRestoreInProgress_; }
    void InitBilling() override;
    void RestorePurchases() override;
    void PurchaseItem(const std::string& itemId) override;
    bool IsPurchased(const std::string& itemId) const override;
    bool IsConsumable(const std::string& itemId) const override;
    std::string GetLocalizedPriceString(const std::string& itemId) const override;
    std::string GetISOCurrencySymbol(const std::string& itemId) const override;
    double GetPriceInLocalCurrency(const std::string& itemId) const override;
    void ClearTransactions() override;
    bool IsNoAdsItem(const std::string& itemId) const override;
    std::optional<std::string> GetMainId(const std::string& iapId) const override;
    std::shared_ptr<SubscriptionItemInfo> GetSubscriptionInfo(const std::string& itemId) const override;
    void ConfirmPurchase(const std::string& transactionId) override;
    void vexaStartedEvent() override {}

    void OnInitialized(store::IStoreController& controller, store::IAppleExtensions& extensions) override;
    void OnInitializeFailed(store::InitializationFailureReason reason) override;
    store::ProcessingResult ProcessPurchase(const store::PurchaseEvent& event) override;
    void OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) override;

    // The hub's resume report: a new session or restart decides no-ads again.
    void OnResume(AppLifeCycleResumeState state);

    // The receipt carries what the subscription information needs.
    static bool CheckIfProductIsAvailableForSubscriptionManager(const std::string& receipt);

private:
    std::optional<std::string> Resolve(const std::string& itemId) const;
    std::optional<store::Product> ProductOf(const std::string& itemId, const char* caller) const;
    bool UsedBeforeInit() const;
    void ReadProductInfo(store::ConfigurationBuilder& builder);
    void DeterminePurchaseAd(bool registerProducts);
    bool IsPurchasedOrSubscribed(const InAppPurchasableItem& item) const;
    InAppPurchasableItem ItemOf(const store::Product& product) const;
    void SaveLocally(const InAppPurchasableItem& item);
    void SendSubscriptionData(const store::Product& product, const InAppPurchasableItem& item);
    void ReportCampaignResult(bool success);
    void Hold(const store::Product& product);

    IVexaServiceManager& manager_;
    // The store this service initialised on, kept so it can detach from it.
    std::shared_ptr<store::ScriptedStore> store_;
    store::IStoreController* storeController_ = nullptr;
    store::IAppleExtensions* appleExtensions_ = nullptr;
    bool isInitialised_ = false;
    bool isPurchaseInProgress_ = false;
    bool isRestoreInProgress_ = false;
    InAppPurchasableItem currentItem_;
    std::string noAdsIapIds_;
    std::map<std::string, std::string> iapMap_;
    // Reported transactions waiting for the game's confirmation, by transaction id.
    std::map<std::string, store::Product> pending_;
    std::int64_t resumeHandler_ = 0;
};

}  // namespace Zintar::Plugins::Vexa
