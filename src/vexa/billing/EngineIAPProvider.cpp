/*
 * Joins the game's billing interface to the SDK in both directions. Game calls go down through
 * Billing(), which finds the SDK service lazily and caches it. Purchase and restore reports come
 * back up through two hub subscriptions made in PostConstruct, which dispatch the injected
 * signals. Inject should therefore run before PostConstruct, and the destructor ends the
 * subscriptions.
 */
#include "vexa/billing/EngineIAPProvider.h"

#include <any>

#include "economy/store/PurchaseIAPResult.h"
#include "platform/engine/Debug.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

// The cast yields null when the manager has no such service or holds one of another type, so
// callers have a single null case to handle.
std::shared_ptr<IVexaBilling> GetBilling() {
    VexaMgr* mgr = VexaMgr::Existing();
    if (!mgr) return nullptr;
    return std::dynamic_pointer_cast<IVexaBilling>(
        mgr->GetService("VexaBillingService", "Could not initiate VexaBillingService !"));
}

}  // namespace Zintar::Plugins::Vexa

namespace Zintar {

using Plugins::Vexa::VexaEventSystem;

// Both callbacks capture this, so they must leave the hub before the object is gone. A handler id
// of 0 means that PostConstruct never subscribed.
EngineIAPProvider::~EngineIAPProvider() {
    if (auto* hub = VexaEventSystem::Instance()) {
        if (purchasedHandler_) hub->onBillingPurchased.Remove(purchasedHandler_);
        if (restoredHandler_) hub->onBillingPurchaseRestored.Remove(restoredHandler_);
    }
}

void EngineIAPProvider::Inject(ioc::Injector& in) {
    in.Into(purchasedIAPSignal_);
    in.Into(purchasesRestoredSignal_);
}

void EngineIAPProvider::PostConstruct() {
    engine::Debug::Log("EngineIAPProvider: Init");
    // Tries to fill the cache early. The result is ignored, because a null here is simply retried
    // at the next call.
    Billing();
    auto* hub = VexaEventSystem::Instance();
    if (!hub) return;
    restoredHandler_ = hub->onBillingPurchaseRestored.Add([this](bool success) {
        if (purchasesRestoredSignal_) purchasesRestoredSignal_->Dispatch(success);
    });
    purchasedHandler_ = hub->onBillingPurchased.Add([this](const std::any& report) {
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so a
        // foreign report is logged and dropped.
        auto* result = std::any_cast<std::shared_ptr<PurchaseIAPResult>>(&report);
        if (!result || !*result) {
            engine::Debug::LogError("EngineIAPProvider: a billing report of another kind was dropped");
            return;
        }
        if (purchasedIAPSignal_) purchasedIAPSignal_->Dispatch(*result);
    });
}

// Only a found service is cached; while the SDK is not set up, each call looks again. The returned
// raw pointer stays valid because billing_ shares ownership.
Plugins::Vexa::IVexaBilling* EngineIAPProvider::Billing() const {
    if (!billing_) {
        Plugins::Vexa::VexaMgr* mgr = Plugins::Vexa::VexaMgr::Existing();
        if (mgr != nullptr && mgr->IsSetUp()) billing_ = Plugins::Vexa::GetBilling();
    }
    return billing_.get();
}

void EngineIAPProvider::InitBilling() {
    engine::Debug::Log("EngineIAPProvider: InitBilling");
    if (auto* b = Billing()) b->InitBilling();
}
void EngineIAPProvider::PurchaseItem(const std::string& itemId) {
    if (auto* b = Billing()) b->PurchaseItem(itemId);
}
void EngineIAPProvider::ConfirmPurchase(const std::string& transactionId) {
    if (auto* b = Billing()) b->ConfirmPurchase(transactionId);
}
void EngineIAPProvider::RestorePurchases() {
    if (auto* b = Billing()) b->RestorePurchases();
}
bool EngineIAPProvider::IsInitialised() const {
    auto* b = Billing();
    return b && b->IsInitialised();
}
bool EngineIAPProvider::IsPurchaseInProgress() const {
    auto* b = Billing();
    return b && b->IsPurchaseInProgress();
}
bool EngineIAPProvider::IsRestoreInProgress() const {
    auto* b = Billing();
    return b && b->IsRestoreInProgress();
}
std::string EngineIAPProvider::GetLocalizedPriceString(const std::string& itemId) const {
    auto* b = Billing();
    return b ? b->GetLocalizedPriceString(itemId) : std::string();
}
double EngineIAPProvider::GetPriceInLocalCurrency(const std::string& itemId) const {
    auto* b = Billing();
    return b ? b->GetPriceInLocalCurrency(itemId) : 0.0;
}
std::string EngineIAPProvider::GetISOCurrencySymbol(const std::string& itemId) const {
    auto* b = Billing();
    return b ? b->GetISOCurrencySymbol(itemId) : std::string();
}
bool EngineIAPProvider::IsPurchased(const std::string& itemId) const {
    auto* b = Billing();
    return b && b->IsPurchased(itemId);
}
bool EngineIAPProvider::IsConsumable(const std::string& itemId) const {
    auto* b = Billing();
    return b && b->IsConsumable(itemId);
}
void EngineIAPProvider::ClearTransactions() {
    if (auto* b = Billing()) b->ClearTransactions();
}

}  // namespace Zintar
