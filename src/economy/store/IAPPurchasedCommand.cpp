/*
 * Turns one billing record into a grant that is saved before billing is told. Execute leaves early
 * for a record that is missing, failed, unmatched, without a transaction id, or already granted or
 * held. What passes is collected through a signal, inside one state transaction with the settings
 * changes and the transaction id; then come the confirmation and the banner. Each unsuccessful
 * path calls Fail before Done, so the command has failed by the time the waiting listeners run.
 */
#include "economy/store/IAPPurchasedCommand.h"

#include <algorithm>
#include <string>

#include "data/models/StateTransaction.h"

namespace Zintar {

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void IAPPurchasedCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(purchaseResult);
    in.Into(itemConfigModel);
    in.Into(settingsStateModel);
    in.Into(iapConfigModel);
    in.Into(bannerAds);
    in.Into(collectGameElementsSignal);
    in.Into(iapPurchaseDoneSignal);
    in.Into(itemGroupConfigModel);
    in.Into(inventoryStateModel);
    in.Into(purchaseStateModel);
    in.Into(billingService);
    in.Into(gameDB);
    in.Into(syncStatesSignal);
}

// Hands the record on as received, null included, so listeners must expect a null.
void IAPPurchasedCommand::Done() { iapPurchaseDoneSignal->Dispatch(purchaseResult); }

void IAPPurchasedCommand::Execute() {
    if (!purchaseResult) {
        // Billing raised no record: nothing to grant, but the waiting caller still ends.
        logger->LogError(Tag(), "IAP id: none - billing reported a purchase without a result");
        Fail();
        Done();
        return;
    }
    const std::string& productId = purchaseResult->purchasedItem.id;
    logger->Log(Tag(), [&] { return "IAP id: " + productId; });

    if (purchaseResult->result != PurchaseIAPResultCode::Success) {
        logger->Log(Tag(), "Purchase failed");
        Fail();
        Done();
        return;
    }

    const auto row = iapConfigModel->GetIAPByPurchaseId(productId);
    // The store's product id finds the row, and the row's own id, a different key, finds the item.
    const auto item = row ? itemConfigModel->GetItemByIapConfigId(row->id) : nullptr;
    if (!row || !item) {
        logger->LogError(Tag(), "Could not find item config id for iap + " + productId);
        Fail();
        Done();
        return;
    }

    const std::string& transactionId = purchaseResult->transactionId;
    if (transactionId.empty()) {
        // Without an id it could be granted again on every delivery; unconfirmed, the store refunds it.
        logger->LogError(Tag(), "the purchase of " + productId + " carries no transaction id; nothing is granted");
        Fail();
        Done();
        return;
    }
    const bool granted = purchaseStateModel->IsGranted(transactionId);
    // A restore may bring an id this row does not hold, so ownership is asked as well. Consumables
    // are left out: holding 3 of one does not show that this purchase was granted.
    const bool restoredAndHeld = !row->consumable && billingService->IsRestoreInProgress() && Holds(*item);
    if (granted || restoredAndHeld) {
        logger->Log(Tag(), "the purchase " + transactionId + " of " + productId +
                               (granted ? " was granted already" : " is restored while its item is held") +
                               "; nothing is granted again");
        billingService->ConfirmPurchase(transactionId);
        Fail();
        Done();
        return;
    }

    const auto grant = Grant(*item);
    const bool kept = StateTransaction(gameDB, syncStatesSignal).Run([&] {
        // The dispatch returns no result here. A refused element fails the transaction its command
        // joined, so kept is false even when the id below is recorded.
        for (const auto& element : grant) collectGameElementsSignal->Dispatch(GameElementList{element});
        ApplyNoAds(*item, *row);
        settingsStateModel->SetPromotionEligibility(true);
        // This result decides the transaction: when the id cannot be saved, the elements and
        // settings above are dropped with it.
        return purchaseStateModel->RecordGranted(transactionId);
    });
    if (!kept) {
        logger->LogError(Tag(), "the grant of the purchase " + transactionId + " of " + productId +
                                    " could not be saved; nothing is kept, billing delivers it again");
        Fail();
        Done();
        return;
    }
    // If the app stops between the save and this call, the next delivery finds the id recorded and
    // is confirmed without a second grant.
    billingService->ConfirmPurchase(transactionId);
    // Outside the transaction: a banner is screen state, hidden once the grant is kept.
    if (itemConfigModel->IsInAppItem(*item) && row->noAdsIap) bannerAds->Hide();
    Done();
}

GameElementList IAPPurchasedCommand::Grant(const ItemConfigData& item) const {
    // The item's own element comes first. For a pack-cost item P in a group of P and A, the list
    // becomes P's element, P as an inventory item, then A's element.
    GameElementList grant{itemConfigModel->ToGameElement(item)};
    if (item.itemType != ItemType::PackCost) return grant;
    const auto pack = PackOf(item);
    if (!pack) return grant;
    for (const auto& itemId : pack->items) {
        const auto content = itemConfigModel->GetItem(itemId);
        if (!content) {
            logger->LogError(Tag(), "the pack " + pack->id + " names the item " + itemId +
                                        ", which the catalogue lacks; it is not granted");
            continue;
        }
        // A pack-cost item is recorded as owned, the shop's mark of a bought pack.
        grant.push_back(content->itemType == ItemType::PackCost
                            ? GameElementData::CreateItem(content->id, content->quantity)
                            : itemConfigModel->ToGameElement(*content));
    }
    return grant;
}

ItemGroupConfigModel::Row IAPPurchasedCommand::PackOf(const ItemConfigData& packCost) const {
    for (const auto& group : itemGroupConfigModel->GetAllGroups())
        if (std::find(group->items.begin(), group->items.end(), packCost.id) != group->items.end()) return group;
    return nullptr;
}

// Works for packs because Grant puts the pack-cost item into the inventory under its own id.
// Currency goes to the balances, so the inventory could not tell.
bool IAPPurchasedCommand::Holds(const ItemConfigData& item) const {
    if (item.itemType == ItemType::Currency) return false;
    return inventoryStateModel->GetQuantity(item.id) > 0;
}

// Runs inside the transaction, so the switch is kept or dropped with the grant. Execute repeats
// the same two conditions before hiding the banner; change both together.
void IAPPurchasedCommand::ApplyNoAds(const ItemConfigData& item, const IAPConfigData& row) {
    const bool itemHasIAP = itemConfigModel->IsInAppItem(item);
    const bool isNoAdsIAP = row.noAdsIap;
    logger->Log(Tag(), [&] {
        return std::string("DidPurchaseNoAds - itemHasIAP:") + BoolText(itemHasIAP) +
               ", isNoAdsIAP:" + BoolText(isNoAdsIAP);
    });
    if (!itemHasIAP || !isNoAdsIAP) return;
    logger->Log(Tag(), [&] { return "PurchaseNoAdsCommand of " + item.ToLogString(); });
    settingsStateModel->SetNoAds(true);
}

}  // namespace Zintar
