#pragma once
// Applies a finished purchase (first in the sequence on PurchasedIAPSignal):
// grants what the bought product gives, applies the no-ads switch, marks the
// player eligible for promotions, records the store's transaction id as
// granted, confirms the purchase to billing and raises IAPPurchaseDoneSignal.
//
// It owns the whole grant of one billing record, on every path (the store's
// purchase, a restore, a purchase billing reports on its own or delivers again
// at start): the product's item and, for a pack-cost item, the pack's other
// items and the pack-cost item's ownership mark in the inventory.
//
// Exactly once:
// - The grant and the granted transaction id are written in one database
//   transaction. When a write fails or a model refuses the grant (an
//   unreadable row, a balance that would leave 32 bits) nothing of it is kept
//   (on file or in the models), billing is not told, and the store's waiting
//   caller answers Error; billing delivers the purchase again at the next start.
// - A transaction id already granted is never granted again: it is confirmed
//   again (the store may not have heard) and nothing is granted.
// - During a restore a non-consumable product is granted only when the player
//   does not already hold what it grants (its item, or a pack's pack-cost mark).
// - Billing is confirmed only after the grant is saved.
// A successful record without a transaction id cannot be kept from being
// granted twice: it is refused (logged, nothing granted, not confirmed).
//
// A purchase that failed or was cancelled, a successful one whose product
// matches no row or no item or that has no transaction id, one not granted
// again and one whose grant could not be saved fail the command (the commands after it in the sequence do not
// run); IAPPurchaseDoneSignal is raised in every case, so a caller waiting in
// the store always gets its answer.
#include <memory>

#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/IBillingService.h"
#include "data/db/IGameDB.h"
#include "data/models/SyncSignals.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/PurchaseStateModel.h"
#include "economy/store/PurchaseIAPResult.h"
#include "kernel/ioc/GameCommand.h"
#include "presentation/settings/SettingsStateModel.h"

namespace Zintar {

class IAPPurchasedCommand final : public GameCommand {
public:
    std::shared_ptr<PurchaseIAPResult> purchaseResult;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<IAPConfigModel> iapConfigModel;
    std::shared_ptr<IBannerAds> bannerAds;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<IAPPurchaseDoneSignal> iapPurchaseDoneSignal;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<PurchaseStateModel> purchaseStateModel;
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<SyncStatesSignal> syncStatesSignal;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    // What the record grants, each element collected on its own, in order.
    GameElementList Grant(const ItemConfigData& item) const;
    // The first group, in catalogue order, that holds the pack-cost item; none when none does.
    ItemGroupConfigModel::Row PackOf(const ItemConfigData& packCost) const;
    // Whether the player holds what the item grants (never for a currency).
    bool Holds(const ItemConfigData& item) const;
    void ApplyNoAds(const ItemConfigData& item, const IAPConfigData& row);
    void Done();
};

}  // namespace Zintar
