#pragma once
// The in-app purchasing package stand-in: the store side of billing.
//
// A game-side service (the listener) builds a product catalogue with a
// store-specific id per store name, starts Purchasing::Initialize against a
// store, and hears the outcome through IStoreListener: initialised (with the
// controller and the Apple extension) or failed (a reason); each transaction
// through ProcessPurchase, each refused purchase through OnPurchaseFailed.
//
// ScriptedStore is the store itself, scripted by tests and used as the
// simulated store of the editor variant: product metadata, the outcome of
// initialisation and of the next purchases, restore answers and subscription
// answers. It outlives a listener, as a real store outlives an app run.
//
// Rules:
// - Nothing is delivered inside the call that asks for it: initialisation,
//   purchase and restore outcomes queue and arrive in Deliver() (a frame's
//   poll), in the order asked.
// - A transaction answered Pending stays the store's until
//   ConfirmPendingPurchase(product) names it; an unconfirmed transaction is
//   handed over again after the next successful initialisation (the next
//   start) and by a restore. One answered Complete is finished at once.
// - Every transaction has its own id ("txn-<n>", counting from 1 per store).
// - A purchase for an id outside the catalogue, or before initialisation,
//   fails with ProductUnavailable / PurchasingUnavailable.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class ProcessingResult { Complete, Pending };

// A subscription query's answer.
enum class SubscriptionResult { True, False, Unsupported };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    // Store name ("GooglePlay", "AppleAppStore") to the id in that store.
    std::map<std::string, std::string> storeSpecificIds;
    // The id used in the given store; the product id when none is named.
    const std::string& StoreSpecificId(const std::string& storeName) const;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    // Set while the store holds an owned or unconfirmed transaction of it.
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionId;
};

struct PurchaseEvent {
    Product purchasedProduct;
};

class ConfigurationBuilder {
public:
    void AddProduct(const std::string& id, ProductType type, std::map<std::string, std::string> storeSpecificIds);
    const std::vector<ProductDefinition>& Products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual std::vector<Product> Products() const = 0;
    // The product whose id or store-specific id is this id.
    virtual std::optional<Product> WithId(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Restore of transactions (Apple stores); the callback gets the store's success flag.
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool)> onDone) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IAppleExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual ProcessingResult ProcessPurchase(const PurchaseEvent& event) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// A subscription's answers as the store scripts them.
struct SubscriptionInfo {
    std::string productId;
    SubscriptionResult subscribed = SubscriptionResult::Unsupported;
    SubscriptionResult expired = SubscriptionResult::Unsupported;
    SubscriptionResult cancelled = SubscriptionResult::Unsupported;
    SubscriptionResult freeTrial = SubscriptionResult::Unsupported;
    SubscriptionResult autoRenewing = SubscriptionResult::Unsupported;
    SubscriptionResult introductoryPricePeriod = SubscriptionResult::Unsupported;
    std::int64_t purchaseDate = 0;  // seconds since the epoch
    std::int64_t expireDate = 0;
    std::int64_t cancelDate = 0;
    std::int64_t remainingSeconds = 0;
    std::string introductoryPrice;
    std::int64_t introductoryPricePeriodCycles = 0;
    std::string skuDetails;
};

class ScriptedStore final : public IStoreController, public IAppleExtensions {
public:
    explicit ScriptedStore(std::string storeName = "GooglePlay");
    ~ScriptedStore() override;

    // --- scripting ---
    // Metadata of a store-specific id; ids never described have none (price text empty, 0),
    // unless a placeholder price is set.
    void Describe(const std::string& storeId, ProductMetadata metadata);
    // Undescribed ids show this price text (and its title, the product id), as a
    // test store prices what it sells; the simulated store the game starts with
    // uses SimulatedPrice. Empty: none.
    void PriceUndescribed(std::string priceText) { undescribedPrice_ = std::move(priceText); }
    static constexpr const char* SimulatedPrice = "$0.99";
    // The next initialisations fail with this reason; none again succeeds.
    void FailInitialization(std::optional<InitializationFailureReason> reason);
    // The next purchase ends with this failure instead of a transaction.
    void FailNextPurchase(PurchaseFailureReason reason);
    // The answer of the next restores.
    void RestoreAnswer(bool success) { restoreAnswer_ = success; }
    void Subscription(const std::string& storeId, SubscriptionInfo info);

    // --- what the store holds ---
    // Ids of the transactions delivered and not yet finished, in delivery order.
    std::vector<std::string> UnconfirmedTransactions() const;
    // Finished transactions, in order of finishing.
    const std::vector<std::string>& FinishedTransactions() const { return finished_; }
    int PurchasesStarted() const { return purchasesStarted_; }
    const std::string& StoreName() const { return storeName_; }
    // The subscription answers of a store-specific id; none for an unscripted one.
    std::optional<SubscriptionInfo> SubscriptionOf(const std::string& storeId) const;

    // Delivers everything queued, in order (outcomes queued while delivering
    // wait for the next call). Answers how many outcomes were delivered.
    int Deliver();

    // --- the package's calls ---
    void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
    std::vector<Product> Products() const override;
    std::optional<Product> WithId(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    void RestoreTransactions(std::function<void(bool)> onDone) override;

    // The listener goes (its service is destroyed): nothing more is delivered to it.
    void Detach(const IStoreListener& listener);

private:
    struct Transaction {
        std::string id;
        std::string storeId;
        bool finished = false;
    };
    Product Make(const ProductDefinition& definition) const;
    std::string Receipt(const ProductDefinition& definition, const std::string& transactionId) const;
    const ProductDefinition* Find(const std::string& id) const;
    void Hand(const Transaction& transaction);

    std::string storeName_;
    std::map<std::string, ProductMetadata> metadata_;
    std::string undescribedPrice_;
    std::map<std::string, SubscriptionInfo> subscriptions_;
    std::optional<InitializationFailureReason> initFailure_;
    std::deque<PurchaseFailureReason> purchaseFailures_;
    bool restoreAnswer_ = true;
    IStoreListener* listener_ = nullptr;
    std::vector<ProductDefinition> catalogue_;
    bool initialised_ = false;
    std::vector<Transaction> transactions_;
    std::vector<std::string> finished_;
    std::deque<std::function<void()>> queue_;
    int nextTransaction_ = 1;
    int purchasesStarted_ = 0;
};

// The package's entry. Initialize starts the store's initialisation for this
// listener; without a store named, on the process's store: the simulated
// store (an empty ScriptedStore) unless a test or the game runner put
// another in place with UseStore.
struct Purchasing {
    static void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder, ScriptedStore& store) {
        store.Initialize(listener, builder);
    }
    static void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
        Initialize(listener, builder, Store());
    }
    static ScriptedStore& Store();
    static std::shared_ptr<ScriptedStore> SharedStore();
    // None puts a fresh simulated store in place.
    static void UseStore(std::shared_ptr<ScriptedStore> store);
};

}  // namespace store
