/*
 * Runs in-app purchases between the SDK configuration, the store and the event hub. InitBilling
 * reads the products and starts the store, which answers through OnInitialized or
 * OnInitializeFailed. PurchaseItem starts a purchase that returns through ProcessPurchase or
 * OnPurchaseFailed, and the hub passes the result to listeners. A successful purchase stays
 * pending until ConfirmPurchase is called with its transaction id. Ownership of no-ads products is
 * worked out from receipts and a local record in PlayerPrefs, then told to the manager. Most
 * queries accept either a configuration id or a store id and go through Resolve.
 */
#include "vexa/billing/VexaBillingService.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "contracts/vexa/BillerErrors.h"
#include "economy/store/PurchaseIAPResult.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/JavaBridge.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

namespace {

using engine::Debug;

// Cuts text at each semicolon and keeps empty pieces: ";a;b" gives an empty piece, "a" and "b",
// while empty text gives no pieces at all.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::string::size_type start = 0;
    while (true) {
        auto end = text.find(';', start);
        // For the last piece end is npos, so the length is larger than what is left and substr
        // stops at the end of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string PriceText(double price) {
    std::ostringstream out;
    out << price;
    return out.str();
}

bool IsApple() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

std::optional<nlohmann::json> Parse(const std::string& text) {
    // The last argument turns exceptions off, so malformed text, including empty text, comes back
    // as a discarded value and then as nullopt.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// A non-object, a missing key and a value that is not a string all give nullopt, so callers can
// walk untrusted shapes without type checks of their own. A present but empty string is returned
// as empty text.
std::optional<std::string> TextAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

struct Failure {
    PurchaseIAPResultCode code;
    BillerErrors error;
};

// Only UserCancelled becomes Cancelled; the other reasons become Failed. Some failures, such as
// DuplicateTransaction, carry NO_ERROR, so a listener has to judge by the result code and not by
// the error alone.
Failure FailureOf(store::PurchaseFailureReason reason) {
    using R = store::PurchaseFailureReason;
    switch (reason) {
        case R::PurchasingUnavailable: return {PurchaseIAPResultCode::Failed, BillerErrors::PURCHASING_UNAVAILABLE};
        case R::ExistingPurchasePending:
            return {PurchaseIAPResultCode::Failed, BillerErrors::ATTEMPTING_TO_PURCHASE_PRODUCT_WITH_SAME_RECEIPT};
        case R::ProductUnavailable: return {PurchaseIAPResultCode::Failed, BillerErrors::PRODUCT_UNAVAILABLE};
        case R::UserCancelled: return {PurchaseIAPResultCode::Cancelled, BillerErrors::NO_ERROR};
        case R::PaymentDeclined: return {PurchaseIAPResultCode::Failed, BillerErrors::PAYMENT_DECLINED};
        case R::DuplicateTransaction: return {PurchaseIAPResultCode::Failed, BillerErrors::NO_ERROR};
        case R::Unknown: return {PurchaseIAPResultCode::Failed, BillerErrors::UNKNOWN};
        default: return {PurchaseIAPResultCode::Failed, BillerErrors::NO_ERROR};
    }
}

// EngineIAPProvider unpacks the report as a shared pointer to PurchaseIAPResult, so the type made
// here has to stay in step with its any_cast.
void Report(const PurchaseIAPResult& result) {
    if (auto* hub = VexaEventSystem::Instance()) hub->NotifyOnBillingPurchased(std::make_shared<PurchaseIAPResult>(result));
}

const VexaLocalConfig* LocalConfig() {
    auto* mgr = VexaMgr::Existing();
    return mgr ? mgr->LocalConfig() : nullptr;
}

std::shared_ptr<IVexaInAppPurchase> Campaign() {
    auto* mgr = VexaMgr::Existing();
    return mgr ? mgr->GetInAppPurchase() : nullptr;
}

constexpr const char* NotInitialisedWarning = "Billing: the purchasing interface was used before initialisation";

}  // namespace

// Construction only subscribes to resume events. The store is not touched until InitBilling, and
// OnResume ignores events that come before that has succeeded.
VexaBillingService::VexaBillingService(IVexaServiceManager& manager) : manager_(manager) {
    if (auto* hub = VexaEventSystem::Instance())
        resumeHandler_ = hub->onResumeEvent.Add([this](AppLifeCycleResumeState state) { OnResume(state); });
}

// The hub callback captures this and the store was given this object as its listener, so both ties
// are cut before the members go away.
VexaBillingService::~VexaBillingService() {
    if (auto* hub = VexaEventSystem::Instance(); hub && resumeHandler_) hub->onResumeEvent.Remove(resumeHandler_);
    if (store_) store_->Detach(*this);
}

// Only a successful initialisation blocks a repeat. After OnInitializeFailed the flag is false, so
// the call can be made again.
void VexaBillingService::InitBilling() {
    if (isInitialised_) {
        Debug::Log("Billing::InitBilling already init");
        return;
    }
    Debug::Log("Billing::InitBilling");
    // Purchases that the store delivers before the first PurchaseItem call then take the restore
    // branch of ProcessPurchase. On Android it is PurchaseItem that lowers this flag.
    if (engine::Application::platform() == engine::RuntimePlatform::Android) isRestoreInProgress_ = true;
    store::ConfigurationBuilder builder;
    ReadProductInfo(builder);
    // If the shared store has been replaced since the last attempt, the old one must stop
    // reporting to this object before the new one is taken.
    if (store_ && store_ != store::Purchasing::SharedStore()) store_->Detach(*this);
    store_ = store::Purchasing::SharedStore();
    store::Purchasing::Initialize(*this, builder, *store_);
}

// Fills iapMap_, from configuration id to store id, and the builder from the "billing", "iaps"
// array. An entry with id "gems", iapId "app.gems" and type "consumable" gives iapMap_["gems"] =
// "app.gems" and one consumable product. Without a configuration or array, the map and builder
// stay empty and initialisation still goes on.
void VexaBillingService::ReadProductInfo(store::ConfigurationBuilder& builder) {
    iapMap_.clear();
    const VexaLocalConfig* config = LocalConfig();
    auto iaps = config ? config->GetArray({"billing", "iaps"}) : std::nullopt;
    if (!iaps) return;
    const std::string storeName = IsApple() ? "AppleAppStore" : "GooglePlay";
    for (const auto& entry : *iaps) {
        if (!entry.is_object()) continue;
        std::string typeText = TextAt(entry, "type").value_or("");
        store::ProductType type;
        if (typeText == "consumable") type = store::ProductType::Consumable;
        else if (typeText == "non-consumable") type = store::ProductType::NonConsumable;
        else if (typeText == "subscription") type = store::ProductType::Subscription;
        else {
            // An unknown or missing type skips this entry only; the rest of the list is still
            // read.
            Debug::LogError("Billing::ParseProductType: failed to parse product type - " + typeText);
            continue;
        }
        std::string storeId = TextAt(entry, "iapId").value_or("");
        std::string configId = TextAt(entry, "id").value_or("");
        // Only a JSON boolean true counts; the text "true" does not. contains must come first,
        // because reading a key with operator[] on a const object requires that it exists.
        bool noAds = entry.contains("noAds") && entry["noAds"].is_boolean() && entry["noAds"].get<bool>();
        // Keeps empty ids out of iapMap_. IsPurchased depends on this, as it treats an empty
        // resolved id as not found.
        if (storeId.empty() || configId.empty()) continue;
        Debug::Log("Billing::ReadProductInfo:Adding Product - iapId = " + storeId + ", id = " + configId +
                   ", type = " + typeText + ", noAds = " + (noAds ? "True" : "False"));
        iapMap_[configId] = storeId;
        // The separator goes in front, so the list starts with an empty piece when split. That
        // piece matches nothing, because store ids are never empty here.
        if (noAds) noAdsIapIds_ += ";" + storeId;
        Debug::Log("Billing::ReadProductInfo:GooglePlay selected");
        // The store id serves as the product's own id as well, which is why WithId can be given
        // what Resolve returns.
        builder.AddProduct(storeId, type, {{storeName, storeId}});
    }
}

// The flag and both pointers are set before the hub is told, so a listener can already ask for
// prices inside its callback. The pointers are borrowed from the store and not owned here.
void VexaBillingService::OnInitialized(store::IStoreController& controller, store::IAppleExtensions& extensions) {
    Debug::Log("Billing::OnInitialized");
    isInitialised_ = true;
    storeController_ = &controller;
    appleExtensions_ = &extensions;
    if (auto* hub = VexaEventSystem::Instance()) hub->NotifyOnBillingInit(static_cast<int>(BillerErrors::NO_ERROR));
    DeterminePurchaseAd(true);
}

// Looks for an owned no-ads product and then tells the manager exactly one of PurchaseAd or
// CancelPurchaseAd; without a controller it tells nothing. With registerProducts true, as at
// initialisation, it also lists every product with the purchase campaign.
void VexaBillingService::DeterminePurchaseAd(bool registerProducts) {
    if (!storeController_) return;
    bool owned = false;
    const auto record = Split(engine::PlayerPrefs::GetString(IapsKey));
    auto campaign = registerProducts ? Campaign() : nullptr;
    for (const auto& product : storeController_->Products()) {
        const std::string& id = product.definition.id;
        const bool subscription = product.definition.type == store::ProductType::Subscription;
        if (IsNoAdsItem(id)) {
            if (product.hasReceipt) {
                if (subscription) {
                    auto info = GetSubscriptionInfo(id);
                    // A receipt alone is not enough for a subscription, since it may have lapsed;
                    // the store must also say that it is active now.
                    if (info && info->isSubscribed() == SubscriptionItemInfoResult::True) {
                        Debug::Log("Billing::OnInitialized: subscribed to item " + id +
                                   " which is defined as noAds. notifying VEXA.");
                        owned = true;
                    }
                } else {
                    Debug::Log("Billing::OnInitialized: purchased item " + id +
                               " which is defined as noAds. notifying VEXA.");
                    owned = true;
                }
            } else if (!subscription && std::find(record.begin(), record.end(), id) != record.end()) {
                Debug::Log("Billing::OnInitialized: purchased item " + id +
                           " which is defined as noAds. notifying VEXA. iOS persistency check.");
                owned = true;
            }
        }
        if (campaign) {
            const std::string& storeId = product.definition.StoreSpecificId(IsApple() ? "AppleAppStore" : "GooglePlay");
            campaign->AddProduct(storeId, product.metadata.localizedPriceString, IsPurchased(storeId));
        }
    }
    if (owned) {
        manager_.PurchaseAd();
    } else {
        Debug::Log("Billing::OnInitialized: did not find any noAds item subscribed or purchased. Notifying VEXA.");
        manager_.CancelPurchaseAd();
    }
}

// Accepts a configuration id or a store id. The outcome arrives later through ProcessPurchase or
// OnPurchaseFailed; a request turned away here is only logged or dropped, with no report to the
// hub.
void VexaBillingService::PurchaseItem(const std::string& itemId) {
    Debug::Log("Billing::PurchaseItem:" + itemId);
    if (isPurchaseInProgress_) {
        Debug::Log("Billing::PurchaseItem:attempted to buy iap while another purchase is in progress. id: " + itemId);
        return;
    }
    // Raised before the store is called, so that a result delivered during InitiatePurchase can
    // lower it again.
    isPurchaseInProgress_ = true;
    // Makes the coming result take the normal purchase branch of ProcessPurchase, even if a
    // restore had been under way.
    isRestoreInProgress_ = false;
    auto resolved = Resolve(itemId);
    if (!storeController_) {
        // Each early exit has to lower the flag, or later purchases would be refused as if one
        // were still running.
        isPurchaseInProgress_ = false;
        return;
    }
    if (!resolved) {
        Debug::LogError("Billing::PurchaseItem:" + itemId + " does not exist as iapId or id");
        isPurchaseInProgress_ = false;
        return;
    }
    storeController_->InitiatePurchase(*resolved);
}

// localizedPrice receives the bare number as text, without a currency sign; the ISO code goes into
// currency beside it.
InAppPurchasableItem VexaBillingService::ItemOf(const store::Product& product) const {
    InAppPurchasableItem item(product.definition.id);
    item.name = product.metadata.localizedTitle;
    item.description = product.metadata.localizedDescription;
    item.localizedPrice = PriceText(product.metadata.localizedPrice);
    item.receipt = product.receipt;
    item.transactionId = product.transactionId;
    item.currency = product.metadata.isoCurrencyCode;
    item.isSubscription = product.definition.type == store::ProductType::Subscription;
    return item;
}

// Handles new and restored purchases on separate branches. Both save the record, hold the product,
// report success and return Pending, so the transaction stays open until the game confirms it.
// Campaign() may be null, in which case the campaign steps are skipped.
store::ProcessingResult VexaBillingService::ProcessPurchase(const store::PurchaseEvent& event) {
    const store::Product& product = event.purchasedProduct;
    Debug::Log("Billing::Processing Purchase: " + product.definition.id);
    Debug::Log("Billing::Transaction Id: " + product.transactionId);
    currentItem_ = ItemOf(product);
    const std::string storeId = product.definition.StoreSpecificId(IsApple() ? "AppleAppStore" : "GooglePlay");
    const PurchaseIAPResult result(currentItem_, PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR,
                                   product.transactionId);

    // A restored purchase sends no subscription data and completes no campaign transaction, since
    // nothing was bought just now. It does mark the item as purchased with the campaign.
    if (isRestoreInProgress_) {
        if (IsNoAdsItem(currentItem_.id)) {
            if (IsPurchasedOrSubscribed(currentItem_)) {
                Debug::Log("Billing::ProcessPurchase : IsNoAdsItem=true calling PurchaseAd");
                manager_.PurchaseAd();
            }
        } else {
            Debug::Log("Billing::ProcessPurchase : IsNoAdsItem=false");
        }
        SaveLocally(currentItem_);
        // Held before the report: a listener may grant and confirm inside it.
        Hold(product);
        Report(result);
        isPurchaseInProgress_ = false;
        if (auto campaign = Campaign()) campaign->ItemPurchased(storeId);
        return store::ProcessingResult::Pending;
    }

    SendSubscriptionData(product, currentItem_);
    ReportCampaignResult(true);
    SaveLocally(currentItem_);
    if (IsNoAdsItem(currentItem_.id) && IsPurchasedOrSubscribed(currentItem_)) manager_.PurchaseAd();
    Hold(product);
    Report(result);
    // Still raised during the report, so a listener that calls PurchaseItem inside it is refused.
    isPurchaseInProgress_ = false;
    // Consumables can be bought again, so they are not marked as purchased with the campaign.
    if (!IsConsumable(storeId))
        if (auto campaign = Campaign()) campaign->ItemPurchased(storeId);
    // Confirmed by ConfirmPurchase once the game has saved the grant.
    return store::ProcessingResult::Pending;
}

// Stores the product under its transaction id, where ConfirmPurchase looks it up. A repeated
// delivery replaces the earlier entry, and a product without an id is not held.
void VexaBillingService::Hold(const store::Product& product) {
    if (!product.transactionId.empty()) pending_[product.transactionId] = product;
}

// An unknown or already confirmed id is ignored, so a second call for the same transaction does
// nothing.
void VexaBillingService::ConfirmPurchase(const std::string& transactionId) {
    auto it = pending_.find(transactionId);
    if (it == pending_.end()) return;
    if (storeController_) storeController_->ConfirmPendingPurchase(it->second);
    // Erased only after the store call, which is given a reference to the product inside this
    // entry.
    pending_.erase(it);
}

// Appends the id without looking for duplicates: buying "a", "b" and "a" again leaves "a;b;a".
// Readers only ask whether an id occurs, so repeats do not change the answer. Subscriptions stay
// out, because their ownership can end and is judged by receipt.
void VexaBillingService::SaveLocally(const InAppPurchasableItem& item) {
    if (item.isSubscription) return;
    std::string record = engine::PlayerPrefs::GetString(IapsKey);
    record += (record.empty() ? "" : ";") + item.id;
    engine::PlayerPrefs::SetString(IapsKey, record);
    engine::PlayerPrefs::Save();
}

// Digs the purchase token out of the receipt and, for an active subscription, sends the
// transaction to the Java service manager. The receipt is nested text: its "Payload" string is
// JSON, whose "json" string is JSON again and holds "purchaseToken". Each level is parsed
// separately and logs its own failure.
void VexaBillingService::SendSubscriptionData(const store::Product& product, const InAppPurchasableItem& item) {
    std::optional<std::string> token;
    if (auto receipt = Parse(product.receipt)) {
        auto payloadText = TextAt(*receipt, "Payload");
        if (!payloadText) Debug::Log("Billing:ProcessPurchase failed to find payload attribute");
        else if (auto payload = Parse(*payloadText); !payload) Debug::Log("Billing:ProcessPurchase failed to Deserialize payload");
        else if (auto jsonText = TextAt(*payload, "json"); !jsonText)
            Debug::Log("Billing:ProcessPurchase failed to find json attribut in payload");
        else if (auto data = Parse(*jsonText); !data) Debug::Log("Billing:ProcessPurchase failed to Deserialize json");
        else token = TextAt(*data, "purchaseToken");
    } else {
        Debug::Log("Billing:ProcessPurchase failed to find payload attribute");
    }
    if (!token) Debug::Log("ProcessPurchase purchaseToken was not found.");

    // The token search above runs for any product, but only subscriptions go further.
    if (product.definition.type != store::ProductType::Subscription) return;
    auto info = GetSubscriptionInfo(product.definition.id);
    if (!info || info->isSubscribed() != SubscriptionItemInfoResult::True) return;
    nlohmann::json data{{"trialPeriod", ToString(info->isFreeTrial())},
                        {"productId", product.definition.id},
                        {"transactionId", product.transactionId},
                        {"originalTransactionId", token ? nlohmann::json(*token) : nlohmann::json(nullptr)},
                        {"price", item.localizedPrice},
                        {"currency", item.currency}};
    Debug::Log("Billing::ProcessPurchase : calling sendTransactionData");
    auto* platform = manager_.GetImplementation();
    // A missing platform object, a missing Java class and a failed static call all leave instance
    // null and end in the same log line below.
    native::JavaClass* javaClass = platform ? platform->JavaClass() : nullptr;
    std::shared_ptr<native::JavaObject> instance;
    if (javaClass) {
        try {
            instance = javaClass->CallStatic("instance").AsObject();
        } catch (const native::JavaException& e) {
            Debug::LogError(std::string("Billing::ProcessPurchase : ") + e.what());
        }
    }
    if (!instance) {
        Debug::Log("Billing::ProcessPurchase : failed to get service manager instance");
        return;
    }
    try {
        instance->Call("sendTransactionData", {data.dump()});
    } catch (const native::JavaException& e) {
        Debug::LogError(std::string("Billing::ProcessPurchase : ") + e.what());
    }
}

void VexaBillingService::ReportCampaignResult(bool success) {
    Debug::Log(std::string("VexaBillingService::reportPurchaseCampaignResult - sucess - ") + (success ? "True" : "False"));
    if (auto campaign = Campaign()) campaign->PurchaseCampaignCompleteTransaction(success);
}

// A one-time item is accepted without a check, because ProcessPurchase calls this only for an item
// the store has just delivered. A subscription needs both a receipt and a store answer of True;
// Unsupported counts as not subscribed.
bool VexaBillingService::IsPurchasedOrSubscribed(const InAppPurchasableItem& item) const {
    if (!item.isSubscription) {
        Debug::Log("Billing::IsPurchasedOrSubscribed : item purchased and not subscription");
        return true;
    }
    Debug::Log("Billing::IsPurchasedOrSubscribed : item is subscription, checking if subscribed");
    if (item.receipt.empty()) {
        Debug::Log("Billing::IsPurchasedOrSubscribed : item is subscription and does not have receipt");
        return false;
    }
    auto info = GetSubscriptionInfo(item.id);
    if (info && info->isSubscribed() == SubscriptionItemInfoResult::True) {
        Debug::Log("Billing::IsPurchasedOrSubscribed : subscribed");
        return true;
    }
    Debug::Log("Billing::IsPurchasedOrSubscribed : item is subscription but not subscribed");
    return false;
}

void VexaBillingService::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) {
    Debug::Log("Billing::OnPurchaseFailed:" + product.metadata.localizedTitle);
    // Lowered before the report, so a listener may start a new purchase from inside its callback.
    isPurchaseInProgress_ = false;
    const Failure failure = FailureOf(reason);
    Report(PurchaseIAPResult(ItemOf(product), failure.code, failure.error));
    ReportCampaignResult(false);
}

// Works only on iPhone and after initialisation. A refused call ends with a log line and sends no
// restore report to the hub.
void VexaBillingService::RestorePurchases() {
    if (!isInitialised_) {
        Debug::LogWarning(NotInitialisedWarning);
        Debug::Log("Billing::RestorePurchases: FAIL. Not initialized.");
        return;
    }
    if (!IsApple()) {
        Debug::Log("Billing::RestorePurchases: FAIL. Not supported on this platform. Current = " +
                   engine::Application::PlatformName(engine::Application::platform()));
        return;
    }
    Debug::Log("Billing::RestorePurchases started ...");
    // Raised before the request so that purchases delivered while it runs take the restore branch
    // of ProcessPurchase.
    isRestoreInProgress_ = true;
    appleExtensions_->RestoreTransactions([this](bool success) {
        Debug::Log(std::string("Billing::TransactionsRestored : ") + (success ? "True" : "False"));
        // Lowered before the hub is told, so listeners no longer see a restore in progress.
        isRestoreInProgress_ = false;
        if (auto* hub = VexaEventSystem::Instance()) hub->NotifyOnBillingPurchaseRestored(success);
    });
}

// Turns either kind of id into the store id. With iapMap_ holding "gems" -> "app.gems", both
// "gems" and "app.gems" give "app.gems". Store ids are compared first, so a text that is both a
// store id and another entry's configuration id is taken as the store id.
std::optional<std::string> VexaBillingService::Resolve(const std::string& itemId) const {
    for (const auto& [configId, storeId] : iapMap_)
        if (storeId == itemId) return storeId;
    if (auto it = iapMap_.find(itemId); it != iapMap_.end()) return it->second;
    return std::nullopt;
}

// Checks the pointer as well as the flag, so callers that get false may use storeController_
// directly.
bool VexaBillingService::UsedBeforeInit() const {
    if (isInitialised_ && storeController_) return false;
    Debug::LogWarning(NotInitialisedWarning);
    return true;
}

// Shared lookup for the product queries. A null caller silences the not-found error, as
// IsConsumable wants; the warning about use before initialisation is logged either way.
std::optional<store::Product> VexaBillingService::ProductOf(const std::string& itemId, const char* caller) const {
    if (UsedBeforeInit()) return std::nullopt;
    auto resolved = Resolve(itemId);
    auto product = resolved ? storeController_->WithId(*resolved) : std::nullopt;
    if (!product && caller) Debug::LogError(std::string("Billing::") + caller + ":Error, cannot find item by id: " + itemId);
    return product;
}

// Subscriptions are judged by the store's receipt, other products by the local record. A
// consumable bought once therefore reads as purchased until ClearTransactions removes the record.
bool VexaBillingService::IsPurchased(const std::string& itemId) const {
    if (UsedBeforeInit()) return false;
    const std::string resolved = Resolve(itemId).value_or("");
    auto product = resolved.empty() ? std::nullopt : storeController_->WithId(resolved);
    if (!product) {
        Debug::LogError("Billing::IsPurchased:Error, Cannot find item - " + resolved);
        return false;
    }
    if (product->definition.type == store::ProductType::Subscription) return product->hasReceipt;
    const auto record = Split(engine::PlayerPrefs::GetString(IapsKey));
    return std::find(record.begin(), record.end(), resolved) != record.end();
}

bool VexaBillingService::IsConsumable(const std::string& itemId) const {
    auto product = ProductOf(itemId, nullptr);
    return product && product->definition.type == store::ProductType::Consumable;
}

std::string VexaBillingService::GetLocalizedPriceString(const std::string& itemId) const {
    Debug::Log("Billing::GetLocalizedPriceString:" + itemId);
    auto product = ProductOf(itemId, "GetLocalizedPriceString");
    return product ? product->metadata.localizedPriceString : std::string();
}

std::string VexaBillingService::GetISOCurrencySymbol(const std::string& itemId) const {
    auto product = ProductOf(itemId, "GetISOCurrencySymbol");
    return product ? product->metadata.isoCurrencyCode : std::string();
}

// Returns 0.0 when the product cannot be found, which a caller cannot tell from a price of zero.
double VexaBillingService::GetPriceInLocalCurrency(const std::string& itemId) const {
    auto product = ProductOf(itemId, "GetPriceInLocalCurrency");
    return product ? product->metadata.localizedPrice : 0.0;
}

// Removes the local record only. Store receipts and the transactions waiting in pending_ are
// untouched, so subscriptions still read as before.
void VexaBillingService::ClearTransactions() {
    engine::PlayerPrefs::DeleteKey(IapsKey);
    engine::PlayerPrefs::Save();
}

// Either kind of id may be passed, since the no-ads list holds store ids and the argument is
// resolved first.
bool VexaBillingService::IsNoAdsItem(const std::string& itemId) const {
    auto resolved = Resolve(itemId);
    if (!resolved) return false;
    // Exact ids, not substrings: "a.noads" must not make "a.no" a no-ads product.
    const auto ids = Split(noAdsIapIds_);
    return std::find(ids.begin(), ids.end(), *resolved) != ids.end();
}

// The reverse of Resolve: from a store id back to the configuration id, or nullopt if no entry has
// it.
std::optional<std::string> VexaBillingService::GetMainId(const std::string& iapId) const {
    for (const auto& [configId, storeId] : iapMap_)
        if (storeId == iapId) return configId;
    return std::nullopt;
}

// Decides from the receipt text whether subscription details can be asked for. Any store needs
// non-empty "Store" and "Payload" strings; GooglePlay receipts must also carry certain fields
// deeper down, while the three other accepted stores pass by name.
bool VexaBillingService::CheckIfProductIsAvailableForSubscriptionManager(const std::string& receipt) {
    const std::string prefix = "Billing::CheckIfProductIsAvailableForSubscriptionManager:";
    if (receipt.empty()) {
        Debug::Log(prefix + "receipt is null");
        return false;
    }
    auto document = Parse(receipt);
    auto storeName = document ? TextAt(*document, "Store") : std::nullopt;
    auto payloadText = document ? TextAt(*document, "Payload") : std::nullopt;
    if (!storeName || !payloadText) {
        Debug::Log(prefix + "The product receipt does not contain enough information");
        return false;
    }
    if (storeName->empty() || payloadText->empty()) return false;
    if (*storeName == "GooglePlay") {
        // The fields sit three layers of text deep: "Payload" holds "json", which holds
        // "developerPayload", which holds the flags. Each layer is a string that has to be parsed
        // anew.
        auto payload = Parse(*payloadText);
        auto json = payload ? TextAt(*payload, "json") : std::nullopt;
        if (!json) {
            Debug::Log(prefix + "The product receipt does not contain enough information, the 'json' field is missing");
            return false;
        }
        auto data = Parse(*json);
        auto developerPayload = data ? TextAt(*data, "developerPayload") : std::nullopt;
        if (!developerPayload) {
            Debug::Log(prefix +
                       "The product receipt does not contain enough information, the 'developerPayload' field is missing");
            return false;
        }
        auto flags = Parse(*developerPayload);
        // Only the presence of the two keys matters; their values are not read.
        if (!flags || !flags->is_object() || !flags->contains("is_free_trial") ||
            !flags->contains("has_introductory_price_trial")) {
            Debug::Log(prefix +
                       "The product receipt does not contain enough information, the product is not purchased using "
                       "1.19 or later");
            return false;
        }
        return true;
    }
    return *storeName == "AppleAppStore" || *storeName == "AmazonApps" || *storeName == "MacAppStore";
}

// Returns null unless billing is initialised, the id names a known subscription, its receipt
// passes the check above and the store has an answer. Callers therefore test the pointer before
// reading it. The lookup uses the resolved store id, so both kinds of id work.
std::shared_ptr<SubscriptionItemInfo> VexaBillingService::GetSubscriptionInfo(const std::string& itemId) const {
    if (!isInitialised_ || !storeController_) return nullptr;
    auto resolved = Resolve(itemId);
    auto product = resolved ? storeController_->WithId(*resolved) : std::nullopt;
    if (!product) {
        Debug::LogError("Billing::GetSubscriptionInfo:Error, Cannot find item - " + itemId);
        return nullptr;
    }
    if (product->definition.type != store::ProductType::Subscription) {
        Debug::LogError("Billing::GetSubscriptionInfo:Error, item is not a subscription - " + itemId);
        return nullptr;
    }
    if (!CheckIfProductIsAvailableForSubscriptionManager(product->receipt)) {
        Debug::LogError("Billing::GetSubscriptionInfo:Error, item is not available in sub manager - " + itemId);
        return nullptr;
    }
    auto info = store_ ? store_->SubscriptionOf(*resolved) : std::nullopt;
    if (!info) return nullptr;
    return std::make_shared<SubscriptionItemInfoWrapper>(*info);
}

// Withdraws the no-ads state and passes the reason to the hub through the same event that reports
// success, so listeners must look at the code: NO_ERROR comes only from OnInitialized.
void VexaBillingService::OnInitializeFailed(store::InitializationFailureReason reason) {
    isInitialised_ = false;
    Debug::Log("Billing::OnInitializeFailed");
    manager_.CancelPurchaseAd();
    auto* hub = VexaEventSystem::Instance();
    switch (reason) {
        case store::InitializationFailureReason::PurchasingUnavailable:
            Debug::Log("Billing::Failed to initialize - Billing disabled!");
            if (hub) hub->NotifyOnBillingInit(static_cast<int>(BillerErrors::PURCHASING_UNAVAILABLE));
            break;
        case store::InitializationFailureReason::NoProductsAvailable:
            Debug::Log("Billing::Failed to initialize - No products available for purchase!");
            if (hub) hub->NotifyOnBillingInit(static_cast<int>(BillerErrors::NO_PRODUCTS_AVAILABLE));
            break;
        case store::InitializationFailureReason::AppNotKnown:
            Debug::Log(
                "Billing::Failed to initialize - Is your App correctly uploaded on the relevant publisher console?");
            if (hub) hub->NotifyOnBillingInit(static_cast<int>(BillerErrors::APP_NOT_KNOWN));
            break;
    }
}

void VexaBillingService::OnResume(AppLifeCycleResumeState state) {
    if (!isInitialised_ || !storeController_) return;
    // Other kinds of resume are ignored; only a new session or a restarted app causes ownership to
    // be worked out again.
    if (state != AppLifeCycleResumeState::ALCRS_NEW_SESSION && state != AppLifeCycleResumeState::ALCRS_RESTART_APP)
        return;
    Debug::Log("Billing::OnResume: DeterminePurchaseAd called");
    // False, because the products were already listed with the campaign at initialisation.
    DeterminePurchaseAd(false);
}

}  // namespace Zintar::Plugins::Vexa
