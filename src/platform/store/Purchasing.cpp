/*
 * Simulates a billing store whose outcomes are scripted beforehand and delivered later.
 * Initialize, InitiatePurchase and RestoreTransactions append a closure to one queue; Deliver runs
 * the closures, and these call the listener back. A sale adds a transaction, which Hand passes to
 * ProcessPurchase and which is finished by a Complete answer or by ConfirmPendingPurchase.
 * Receipts, ownership, restores and the handover after a new start are all worked out from that
 * transaction list. Purchasing holds the store used when a caller names none.
 */
#include "platform/store/Purchasing.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace store {

namespace {
// The editor variant's store: what it sells shows a price, as a test store's products do.
std::shared_ptr<ScriptedStore> Simulated() {
    auto store = std::make_shared<ScriptedStore>();
    store->PriceUndescribed(ScriptedStore::SimulatedPrice);
    return store;
}
// Never destroyed: services that outlive static destruction may still detach.
std::shared_ptr<ScriptedStore>& Current() {
    // Built on first use. The slot is returned by reference because UseStore assigns through it.
    static auto* store = new std::shared_ptr<ScriptedStore>(Simulated());
    return *store;
}
}  // namespace

// The reference lasts only while something owns the store, and UseStore gives up the process's
// share. A caller that must outlast a swap holds SharedStore instead.
ScriptedStore& Purchasing::Store() { return *Current(); }
std::shared_ptr<ScriptedStore> Purchasing::SharedStore() { return Current(); }

void Purchasing::UseStore(std::shared_ptr<ScriptedStore> store) {
    // Null turns into a new simulated store, so the slot is never null and Store() can dereference
    // it without a test.
    Current() = store ? std::move(store) : Simulated();
}

const std::string& ProductDefinition::StoreSpecificId(const std::string& storeName) const {
    auto it = storeSpecificIds.find(storeName);
    // Either branch refers into this definition, so the result must not outlive it.
    return it == storeSpecificIds.end() ? id : it->second;
}

void ConfigurationBuilder::AddProduct(const std::string& id, ProductType type,
                                      std::map<std::string, std::string> storeSpecificIds) {
    // Repeated ids are not rejected; Find later settles on the first match.
    products_.push_back(ProductDefinition{id, type, std::move(storeSpecificIds)});
}

ScriptedStore::ScriptedStore(std::string storeName) : storeName_(std::move(storeName)) {}
ScriptedStore::~ScriptedStore() = default;

void ScriptedStore::Describe(const std::string& storeId, ProductMetadata metadata) {
    metadata_[storeId] = std::move(metadata);
}

// The reason stays in force for every later start until it is replaced or cleared, unlike purchase
// failures, which are used up one by one.
void ScriptedStore::FailInitialization(std::optional<InitializationFailureReason> reason) { initFailure_ = reason; }

// Calls add up: two calls fail the next two purchases that reach the check, in the order given.
void ScriptedStore::FailNextPurchase(PurchaseFailureReason reason) { purchaseFailures_.push_back(reason); }

void ScriptedStore::Subscription(const std::string& storeId, SubscriptionInfo info) {
    // The key wins over whatever productId the caller filled in.
    info.productId = storeId;
    subscriptions_[storeId] = std::move(info);
}

std::optional<SubscriptionInfo> ScriptedStore::SubscriptionOf(const std::string& storeId) const {
    auto it = subscriptions_.find(storeId);
    if (it == subscriptions_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ScriptedStore::UnconfirmedTransactions() const {
    std::vector<std::string> ids;
    for (const auto& t : transactions_)
        if (!t.finished) ids.push_back(t.id);
    return ids;
}

int ScriptedStore::Deliver() {
    // Polled every frame: an empty queue costs nothing (a deque allocates even empty).
    if (queue_.empty()) return 0;
    std::deque<std::function<void()>> now;
    // The queue is emptied before any step runs, so a listener that buys from inside a callback
    // appends to the fresh queue and does not disturb this loop. With two steps queued, the first
    // of which queues a third, this call answers 2.
    now.swap(queue_);
    int count = 0;
    for (auto& step : now) {
        step();
        ++count;
    }
    return count;
}

void ScriptedStore::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    // Takes effect at once, not in Deliver: steps still queued for an earlier listener no longer
    // match and drop out, and purchases are refused until the new start succeeds.
    listener_ = &listener;
    initialised_ = false;
    // Copied, so the builder may be gone by the time the step runs. The listener is held by
    // address and must call Detach before it dies.
    auto products = builder.Products();
    queue_.push_back([this, products, target = &listener] {
        if (listener_ != target) return;
        if (initFailure_) {
            target->OnInitializeFailed(*initFailure_);
            return;
        }
        // Set before the callback, so the listener can already query products inside
        // OnInitialized.
        catalogue_ = products;
        initialised_ = true;
        target->OnInitialized(*this, *this);
        // A fresh start hands over what is still unconfirmed.
        for (const auto& t : transactions_)
            if (!t.finished && Find(t.storeId)) Hand(t);
    });
}

// Accepts the product id or this store's id for it. The pointer leads into catalogue_ and goes
// stale when the next successful start replaces it.
const ProductDefinition* ScriptedStore::Find(const std::string& id) const {
    for (const auto& d : catalogue_)
        if (d.id == id || d.StoreSpecificId(storeName_) == id) return &d;
    return nullptr;
}

Product ScriptedStore::Make(const ProductDefinition& definition) const {
    Product product;
    product.definition = definition;
    const std::string& storeId = definition.StoreSpecificId(storeName_);
    // Described metadata is taken whole; the placeholder price never fills gaps in it.
    if (auto it = metadata_.find(storeId); it != metadata_.end()) {
        product.metadata = it->second;
    } else if (!undescribedPrice_.empty()) {
        product.metadata.localizedPriceString = undescribedPrice_;
        product.metadata.localizedTitle = definition.id;
    }
    // The newest transaction of the product gives its receipt: an owned
    // non-consumable or subscription, or any unconfirmed one.
    for (auto it = transactions_.rbegin(); it != transactions_.rend(); ++it) {
        if (it->storeId != storeId) continue;
        // A finished consumable is used up and gives no receipt, while a finished non-consumable
        // still proves ownership.
        if (it->finished && definition.type == ProductType::Consumable) continue;
        product.hasReceipt = true;
        product.transactionId = it->id;
        product.receipt = Receipt(definition, it->id);
        break;
    }
    return product;
}

// The unified receipt: {"Store", "TransactionID", "Payload"}; the payload
// nests the store's purchase data as text ("json": {"purchaseToken", and for
// a subscription "developerPayload" with its trial flags}).
std::string ScriptedStore::Receipt(const ProductDefinition& definition, const std::string& transactionId) const {
    nlohmann::json data{{"purchaseToken", transactionId + "-token"}};
    if (definition.type == ProductType::Subscription) {
        auto sub = SubscriptionOf(definition.StoreSpecificId(storeName_));
        // An unscripted subscription, and one answering False or Unsupported, count as no trial.
        bool trial = sub && sub->freeTrial == SubscriptionResult::True;
        data["developerPayload"] =
            nlohmann::json{{"is_free_trial", trial}, {"has_introductory_price_trial", false}}.dump();
    }
    nlohmann::json payload{{"json", data.dump()}};
    // Each level is dumped to text before it is nested, so a reader parses the receipt, then
    // "Payload", then "json", then "developerPayload".
    return nlohmann::json{{"Store", storeName_}, {"TransactionID", transactionId}, {"Payload", payload.dump()}}
        .dump();
}

std::vector<Product> ScriptedStore::Products() const {
    std::vector<Product> products;
    for (const auto& d : catalogue_) products.push_back(Make(d));
    return products;
}

std::optional<Product> ScriptedStore::WithId(const std::string& id) const {
    const ProductDefinition* d = Find(id);
    if (!d) return std::nullopt;
    return Make(*d);
}

void ScriptedStore::Hand(const Transaction& transaction) {
    // Not tested for null: each caller has already made sure that the catalogue knows this store
    // id.
    const ProductDefinition* d = Find(transaction.storeId);
    PurchaseEvent event{Make(*d)};
    // The event names this transaction even when a newer one exists.
    event.purchasedProduct.hasReceipt = true;
    event.purchasedProduct.transactionId = transaction.id;
    ProcessingResult answer = listener_->ProcessPurchase(event);
    if (answer == ProcessingResult::Complete) {
        // Looked up again by id because the listener may have confirmed it inside ProcessPurchase;
        // the finished test then keeps it from being listed twice.
        for (auto& t : transactions_)
            if (t.id == transaction.id && !t.finished) {
                t.finished = true;
                finished_.push_back(t.id);
            }
    }
}

void ScriptedStore::InitiatePurchase(const std::string& productId) {
    // Counts requests, so refused purchases are included.
    ++purchasesStarted_;
    IStoreListener* target = listener_;
    queue_.push_back([this, productId, target] {
        if (!target || listener_ != target) return;
        // Looked up on delivery, not on request: a purchase asked right after Initialize, before
        // any Deliver, still succeeds because the start is ahead of it in the queue.
        const ProductDefinition* d = initialised_ ? Find(productId) : nullptr;
        if (!initialised_ || !d) {
            Product unknown;
            unknown.definition.id = productId;
            target->OnPurchaseFailed(unknown, initialised_ ? PurchaseFailureReason::ProductUnavailable
                                                           : PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        // Tested after the catalogue and before ownership: an unknown id leaves the scripted
        // failure for a later purchase, an owned product spends it.
        if (!purchaseFailures_.empty()) {
            PurchaseFailureReason reason = purchaseFailures_.front();
            purchaseFailures_.pop_front();
            target->OnPurchaseFailed(Make(*d), reason);
            return;
        }
        const std::string storeId = d->StoreSpecificId(storeName_);
        bool owned = false;
        for (const auto& t : transactions_)
            if (t.storeId == storeId && (d->type != ProductType::Consumable || !t.finished)) owned = true;
        if (owned) {
            // An owned product (or a consumable whose last purchase is unconfirmed) is not sold again.
            target->OnPurchaseFailed(Make(*d), PurchaseFailureReason::ExistingPurchasePending);
            return;
        }
        // Stored before it is handed over, since both the receipt and the finishing search
        // transactions_ for it.
        transactions_.push_back(Transaction{"txn-" + std::to_string(nextTransaction_++), storeId, false});
        Hand(transactions_.back());
    });
}

void ScriptedStore::ConfirmPendingPurchase(const Product& product) {
    // Matched by transaction id alone. An unknown or already finished id changes nothing, so
    // confirming twice is harmless.
    for (auto& t : transactions_)
        if (t.id == product.transactionId && !t.finished) {
            t.finished = true;
            finished_.push_back(t.id);
        }
}

void ScriptedStore::RestoreTransactions(std::function<void(bool)> onDone) {
    IStoreListener* target = listener_;
    queue_.push_back([this, target, onDone = std::move(onDone)] {
        // If the listener has gone or been replaced, onDone is not called at all.
        if (!target || listener_ != target) return;
        if (restoreAnswer_ && initialised_) {
            // Owned non-consumables and subscriptions, and anything unconfirmed.
            auto copy = transactions_;
            // Walks a snapshot, so a transaction confirmed during an earlier callback of this
            // restore is still handed over as it stood at the start.
            for (const auto& t : copy) {
                const ProductDefinition* d = Find(t.storeId);
                if (!d) continue;
                if (!t.finished || d->type != ProductType::Consumable) Hand(t);
            }
        }
        // Comes after the handovers, and is true even when there was nothing to restore.
        if (onDone) onDone(restoreAnswer_ && initialised_);
    });
}

void ScriptedStore::Detach(const IStoreListener& listener) {
    // A service that has already been replaced leaves its successor attached.
    if (listener_ == &listener) listener_ = nullptr;
}

}  // namespace store
