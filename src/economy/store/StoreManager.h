#pragma once
// The store: buys one catalogue item or one item group, paying with the
// item's costs or with an in-app purchase, and grants what was bought
// through collecting. Every purchase answers with a promise that is always
// resolved, never rejected.
//
// Who grants what (each item of a purchase is granted exactly once):
// - An item paid with costs: this store, right after charging, in the same
//   database transaction as the charge.
// - A pack paid with costs: this store, its pack-cost item's charge and the
//   pack's other items in one transaction.
// - An item or a pack paid in-app: IAPPurchasedCommand, when billing reports,
//   once per store transaction id; the store answers Success only when that
//   grant was saved.
// - A one-item pack: its item's own purchase; there is no group grant.
//
// A list of costs is paid only whole: it is sufficient when, for each key,
// the balance covers the sum of that key's entries; otherwise nothing is
// charged. Alternative costs are used only for an item without costs.
//
// A purchase paid with costs is one database transaction: the charge and the
// grant are kept together or not at all. When any of their writes fails, or
// a model refuses the grant (an unreadable row, a total that would leave 32
// bits), neither is kept (on file or in the models) and the purchase answers
// Error.
#include <memory>
#include <string>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/models/StateTransaction.h"
#include "data/models/SyncSignals.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/PurchaseStateModel.h"
#include "economy/store/IStoreManager.h"
#include "economy/store/RestrictionVerifier.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar {

class StoreManager final : public IStoreManager, public std::enable_shared_from_this<StoreManager> {
public:
    static constexpr const char* Tag = "StoreManager";

    std::shared_ptr<IAPConfigModel> iapConfigModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<RestrictionVerifier> restrictionVerifier;
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<RequestPurchaseInAppItemSignal> requestPurchaseInAppItemSignal;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<IAPPurchaseDoneSignal> iapPurchaseDoneSignal;
    std::shared_ptr<RewardItemBoughtSignal> rewardItemBoughtSignal;
    std::shared_ptr<engine::ILogger> logger;
    // Where a purchase's writes are made all or nothing.
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<SyncStatesSignal> syncStatesSignal;
    // Tells whether an in-app purchase's grant was saved.
    std::shared_ptr<PurchaseStateModel> purchaseStateModel;

    void Inject(ioc::Injector& in);

    // An id the catalogue lacks is logged and answered Error.
    promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType currencyType) override;
    // A group id that does not exist is logged and answered Error.
    promise::Promise<BuyItemResult> BuyItemGroup(const std::string& itemGroupId) override;
    // Whether some catalogue item not owned has costs (or alternative costs)
    // the balances cover. AutoDetect looks at every such item. VirtualCurrency
    // and HardCurrency keep only items whose every cost and alternative cost
    // is keyed by that member's name ("VirtualCurrency", "HardCurrency"), a
    // name no currency carries, so they find nothing in a real catalogue; the
    // one caller passes AutoDetect.
    bool AnyItemAvailableToBuy(CurrencyType currencyType) override;

    // Billing's flag: one in-app purchase runs at a time.
    bool IsPurchaseInProgress() const;

private:
    // `alsoGrant`: granted with the item, in the same transaction (a pack's other items).
    BuyItemResult BuyItemWithVC(const ItemConfigData& item, const GameElementList& alsoGrant = {});
    BuyItemResult BuyItemByCostArray(const ItemConfigData& item, const GameElementList& costs,
                                     const GameElementList& alsoGrant);
    void BuyItemByIAP(const ItemConfigData& item, promise::Promise<BuyItemResult> result);
    BuyItemResult HandleIapResult(const ItemConfigData& item, const std::shared_ptr<PurchaseIAPResult>& purchaseResult);
    void BuyItemPack(const ItemGroupConfigData& group, promise::Promise<BuyItemResult> result);
    void BuyUpgrade(const ItemGroupConfigData& group, promise::Promise<BuyItemResult> result);
    // The pack's items other than its pack-cost items, as granted.
    GameElementList PackContents(const ItemGroupConfigData& group);
    // Balances cover the list, per key summed (an empty list never holds here).
    bool Affordable(const GameElementList& costs);
};

}  // namespace Zintar
