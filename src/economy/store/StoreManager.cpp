/*
 * Turns a request for an item or a group into one purchase and answers it through a promise.
 * BuyItem chooses between costs, which are settled before it returns, and an in-app purchase,
 * which is answered when the done signal arrives. BuyItemGroup picks the item to pay for, then
 * goes through the same two paths, adding the pack's contents or the change of the item in use.
 * The cost path charges and grants here, while the in-app path grants nothing itself and checks
 * the purchase state for a saved grant.
 */
#include "economy/store/StoreManager.h"

#include <algorithm>

namespace Zintar {

namespace {

// Costs are currency amounts of zero or more; anything else in a price is a
// catalogue fault that must not be charged in part.
bool PayableCosts(const GameElementList& costs) {
    // An empty list passes, so BuyItemWithVC and AnyItemAvailableToBuy test for emptiness first.
    // The null test stands before the reads of type and value. Amounts of 30 and -10 fail as a
    // whole, so the 30 is not charged alone.
    return std::all_of(costs.begin(), costs.end(), [](const std::shared_ptr<GameElementData>& cost) {
        return cost && cost->type == GameElementType::Currency && cost->value >= 0;
    });
}

}  // namespace

// Must run before the other methods, which use these pointers without testing them.
void StoreManager::Inject(ioc::Injector& in) {
    in.Into(iapConfigModel);
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(restrictionVerifier);
    in.Into(billingService);
    in.Into(requestPurchaseInAppItemSignal);
    in.Into(collectGameElementsSignal);
    in.Into(iapPurchaseDoneSignal);
    in.Into(rewardItemBoughtSignal);
    in.Into(logger);
    in.Into(gameDB);
    in.Into(syncStatesSignal);
    in.Into(purchaseStateModel);
}

bool StoreManager::IsPurchaseInProgress() const { return billingService->IsPurchaseInProgress(); }

promise::Promise<BuyItemResult> StoreManager::BuyItem(const std::string& itemId, CurrencyType currencyType) {
    // BuyItemByIAP takes this promise by value and may resolve it after this method has returned,
    // so the copies have to share one state for the caller to get the answer.
    promise::Promise<BuyItemResult> result;
    const auto item = itemConfigModel->GetItem(itemId);
    if (!item) {
        logger->LogError(Tag, "BuyItem - Attempted to purchase an item that is not in the catalogue: " + itemId);
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return result;
    }
    switch (currencyType) {
        case CurrencyType::VirtualCurrency:
            result.Resolve(BuyItemWithVC(*item));
            break;
        case CurrencyType::HardCurrency:
            BuyItemByIAP(*item, result);
            break;
        // Costs come before the in-app product: an item that has both is charged its costs here
        // and is sold in-app just when HardCurrency is asked for.
        default:
            if (itemConfigModel->HasAnyCosts(*item)) {
                result.Resolve(BuyItemWithVC(*item));
            } else if (!item->iapConfigId.empty()) {
                BuyItemByIAP(*item, result);
            } else {
                logger->LogError(Tag, "Attempted to purchase an item with no defined costs");
                result.Resolve(BuyItemResult(BuyItemResultCode::Error));
            }
            break;
    }
    return result;
}

BuyItemResult StoreManager::BuyItemWithVC(const ItemConfigData& item, const GameElementList& alsoGrant) {
    if (!item.costs.empty()) return BuyItemByCostArray(item, item.costs, alsoGrant);
    if (!item.alternativeCosts.empty()) return BuyItemByCostArray(item, item.alternativeCosts, alsoGrant);
    // An item with both lists empty is not free: asking for it with VirtualCurrency ends in Error.
    return BuyItemResult(BuyItemResultCode::Error);
}

bool StoreManager::Affordable(const GameElementList& costs) { return currencyStateModel->SufficientCurrencyTotals(costs); }

// The checks run from restrictions to the form of the price to the balance, and the first to fail
// names the result. A player who fails both a restriction and the price therefore gets
// RestrictionsNotMet, and the verifier's signal goes out. Nothing is written until all three have
// passed.
BuyItemResult StoreManager::BuyItemByCostArray(const ItemConfigData& item, const GameElementList& costs,
                                               const GameElementList& alsoGrant) {
    if (!restrictionVerifier->VerifyRestrictions(item.restrictions)) {
        logger->Log(Tag, [&] {
            return "StoreManager.BuyItemByCostArray - Restrictions not met for item - " + item.id;
        });
        return BuyItemResult(BuyItemResultCode::RestrictionsNotMet);
    }
    if (!PayableCosts(costs)) {
        logger->LogError(Tag, "StoreManager.BuyItemByCostArray - Costs of item - " + item.id +
                                  " are not all currency amounts of zero or more; nothing is charged");
        return BuyItemResult(BuyItemResultCode::Error);
    }
    if (!Affordable(costs)) {
        logger->Log(Tag, [&] {
            return "StoreManager.BuyItemByCostArray - Insufficient currency for item - " + item.id;
        });
        return BuyItemResult(BuyItemResultCode::InsufficientCurrency);
    }
    // The charge and the grant (collecting runs at once) are kept together or not at all.
    const bool kept = StateTransaction(gameDB, syncStatesSignal).Run([&] {
        // A refused charge returns before any collect signal is dispatched, so nothing is granted
        // unpaid.
        if (!currencyStateModel->DecreaseCurrency(costs)) return false;
        collectGameElementsSignal->Dispatch(GameElementList{itemConfigModel->ToGameElement(item)});
        // The paid item goes first, then each extra in its own signal, in list order.
        for (const auto& element : alsoGrant) collectGameElementsSignal->Dispatch(GameElementList{element});
        return true;
    });
    if (!kept) {
        logger->LogError(Tag, "StoreManager.BuyItemByCostArray - Could not save the charge and the grant of item - " +
                                  item.id + "; nothing is charged or granted");
        return BuyItemResult(BuyItemResultCode::Error);
    }
    // Raised after the transaction, so listeners do not hear of a reward that was not kept. They
    // get a copy, because the item here is a reference owned by the caller.
    if (item.itemType == ItemType::Reward) rewardItemBoughtSignal->Dispatch(std::make_shared<ItemConfigData>(item));
    return BuyItemResult(BuyItemResultCode::Success);
}

void StoreManager::BuyItemByIAP(const ItemConfigData& item, promise::Promise<BuyItemResult> result) {
    // HardCurrency comes here without a test of iapConfigId, so this lookup is what turns away an
    // item that has no in-app row.
    const auto row = iapConfigModel->GetIAP(item.iapConfigId);
    if (!row) {
        logger->LogError(Tag, ".PurchaseItemByIAP - Could not find iap data for item : " + item.id);
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return;
    }
    // Tested before the listener below is added. A second listener would be answered by the report
    // of the purchase already running.
    if (IsPurchaseInProgress()) {
        logger->Log(Tag, [&] {
            return ".PurchaseItemByIAP - Purchase is in progress - ignoring new purchase request for item "
                   ": " +
                   item.id;
        });
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return;
    }
    std::weak_ptr<StoreManager> weakSelf = weak_from_this();
    // A copy, because the caller's reference may be gone by the time billing reports.
    auto bought = std::make_shared<ItemConfigData>(item);
    // Added before the request is dispatched, so a report raised inside the dispatch is not
    // missed. The store is held weakly, and if it has gone the promise is still resolved, with
    // Error and the report.
    iapPurchaseDoneSignal->AddOnce([weakSelf, bought, result](const std::shared_ptr<PurchaseIAPResult>& report) mutable {
        auto self = weakSelf.lock();
        result.Resolve(self ? self->HandleIapResult(*bought, report)
                            : BuyItemResult(BuyItemResultCode::Error, report));
    });
    requestPurchaseInAppItemSignal->Dispatch(row);
}

BuyItemResult StoreManager::HandleIapResult(const ItemConfigData& item,
                                            const std::shared_ptr<PurchaseIAPResult>& purchaseResult) {
    // A missing report counts as a failed purchase, like a cancelled one. The report travels with
    // the answer so the caller can tell the cases apart.
    if (!purchaseResult || purchaseResult->result != PurchaseIAPResultCode::Success)
        return BuyItemResult(BuyItemResultCode::InAppPurchaseFailed, purchaseResult);
    // A success is this caller's only when billing bought the product of the
    // item asked for: a product that names no row or no item was granted
    // nothing, and another product (say, one a restore reported) is not the
    // one this caller paid for.
    const auto row = iapConfigModel->GetIAPByPurchaseId(purchaseResult->purchasedItem.id);
    const auto boughtItem = row ? itemConfigModel->GetItemByIapConfigId(row->id) : nullptr;
    if (!row || !boughtItem) return BuyItemResult(BuyItemResultCode::Error, purchaseResult);
    // Compares row ids, not product ids. If the item asked for has the row "a" and the reported
    // product leads to the row "b", the answer is Error although billing succeeded.
    if (row->id != item.iapConfigId) {
        logger->LogError(Tag, "HandleIapResult - billing reported the product " + purchaseResult->purchasedItem.id +
                                  " while the item " + item.id + " was being bought");
        return BuyItemResult(BuyItemResultCode::Error, purchaseResult);
    }
    const std::string& transactionId = purchaseResult->transactionId;
    // The grant is looked up here, not made, so it has to be saved before the done signal reaches
    // this store.
    if (!purchaseStateModel->IsGranted(transactionId)) {
        logger->LogError(Tag, "HandleIapResult - the grant of the purchase " + transactionId + " of the item " +
                                  item.id + " was not saved");
        return BuyItemResult(BuyItemResultCode::Error, purchaseResult);
    }
    return BuyItemResult(BuyItemResultCode::Success, purchaseResult);
}

promise::Promise<BuyItemResult> StoreManager::BuyItemGroup(const std::string& itemGroupId) {
    promise::Promise<BuyItemResult> result;
    const auto group = itemGroupConfigModel->GetGroup(itemGroupId);
    if (!group) {
        logger->LogError(Tag, "Attempted to buy a non existing group with id " + itemGroupId);
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return result;
    }
    // Upgrades buy a single item of the group; a group of any other type is bought as a pack.
    if (group->type == ItemGroupConfigType::Upgrades)
        BuyUpgrade(*group, result);
    else
        BuyItemPack(*group, result);
    return result;
}

void StoreManager::BuyItemPack(const ItemGroupConfigData& group, promise::Promise<BuyItemResult> result) {
    if (group.items.empty()) {
        logger->LogError(Tag, "BuyItemPack - Group contains no items");
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return;
    }
    // Captures the logger itself instead of the store, so the continuations below can log even
    // after the store has gone.
    const auto logFailure = [logger = logger](const BuyItemResult& bought) {
        logger->Log(Tag, [&] {
            return "BuyItemPack - Will not collect game elements since buy attempt failed. Result code: " +
                   ToString(bought.resultCode);
        });
    };
    if (group.items.size() == 1) {
        // The item's own purchase grants it; a group grant would grant it twice.
        BuyItem(group.items.front(), CurrencyType::AutoDetect).Then([result, logFailure](const BuyItemResult& bought) mutable {
            if (bought.resultCode != BuyItemResultCode::Success) logFailure(bought);
            result.Resolve(bought);
        });
        return;
    }
    // Looked up after the one-item case, which needs no pack-cost item.
    const auto packCost = itemGroupConfigModel->GetPackCost(group.id);
    if (!packCost) {
        logger->LogError(Tag, "Cannot find Pack cost - item groups with more than one item require a pack cost item");
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return;
    }
    const auto item = itemConfigModel->GetItem(packCost->id);
    // A pack-cost item the catalogue lacks falls through to BuyItem, which logs it and answers
    // Error.
    if (item && itemConfigModel->HasAnyCosts(*item)) {
        // Paid with costs: the charge and the whole pack in one transaction.
        const BuyItemResult bought = BuyItemWithVC(*item, PackContents(group));
        if (bought.resultCode != BuyItemResultCode::Success) logFailure(bought);
        result.Resolve(bought);
        return;
    }
    // Paid in-app (or not at all): IAPPurchasedCommand grants the whole pack with the purchase.
    BuyItem(packCost->id, CurrencyType::AutoDetect).Then([result, logFailure](const BuyItemResult& bought) mutable {
        if (bought.resultCode != BuyItemResultCode::Success) logFailure(bought);
        result.Resolve(bought);
    });
}

// Gives the extras for BuyItemWithVC in group order. For a group of a pack-cost item, a sword and
// a shield, it returns the sword and the shield; with the paid item dispatched first, that makes
// three collect signals.
GameElementList StoreManager::PackContents(const ItemGroupConfigData& group) {
    GameElementList contents;
    for (const auto& itemId : group.items) {
        const auto item = itemConfigModel->GetItem(itemId);
        if (!item) {
            logger->LogError(Tag, "BuyItemPack - the pack " + group.id + " names the item " + itemId +
                                      ", which the catalogue lacks; it is not granted");
            // Leaves out this one item; the rest of the pack is still collected.
            continue;
        }
        // The pack-cost item being paid for is granted by BuyItemByCostArray, so listing it here
        // would grant it twice.
        if (item->itemType == ItemType::PackCost) continue;
        contents.push_back(itemConfigModel->ToGameElement(*item));
    }
    return contents;
}

void StoreManager::BuyUpgrade(const ItemGroupConfigData& group, promise::Promise<BuyItemResult> result) {
    const std::string current = itemGroupConfigModel->GetUsedItemId(group);
    std::string toBuy;
    // With nothing of the group in use, the first listed item is the first step: a group of "u1"
    // and "u2" buys "u1". Otherwise the model names the step after the current one.
    if (current.empty()) {
        if (!group.items.empty()) toBuy = group.items.front();
    } else {
        toBuy = itemGroupConfigModel->GetNextUpgradeItemId(current, group.id).value_or("");
    }
    // Covers both an empty group and a current item with no next step, since value_or turns the
    // missing step into an empty id.
    if (toBuy.empty()) {
        logger->LogError(Tag, "Cannot upgrade item since - no upgrade available for item in group " + group.id);
        result.Resolve(BuyItemResult(BuyItemResultCode::Error));
        return;
    }
    std::weak_ptr<StoreManager> weakSelf = weak_from_this();
    BuyItem(toBuy, CurrencyType::AutoDetect)
        .Then([weakSelf, current, toBuy, result](const BuyItemResult& bought) mutable {
            auto self = weakSelf.lock();
            if (bought.resultCode == BuyItemResultCode::Success) {
                if (self) {
                    // The old item is released before the new one is put in use, so the two are
                    // not marked together. Both changes come before the promise is resolved, so
                    // the caller's continuation finds the new item in use.
                    if (!current.empty()) self->inventoryStateModel->SetItemUnUsed(current);
                    self->inventoryStateModel->SetItemInUse(toBuy);
                }
            } else if (self) {
                self->logger->Log(Tag, [&] {
                    return "BuyUpgrade - Will not collect item since buy attempt failed. Result code: " +
                           ToString(bought.resultCode);
                });
            }
            result.Resolve(bought);
        });
}

bool StoreManager::AnyItemAvailableToBuy(CurrencyType currencyType) {
    // A copy of the list, so the erasing below leaves the catalogue as it was.
    std::vector<ItemConfigModel::Row> candidates = itemConfigModel->GetAllItems();
    if (const auto inventory = inventoryStateModel->GetState()) {
        for (const auto& owned : inventory->items) {
            if (!owned) continue;
            // An inventory row is enough to count as owned; its quantity is not read.
            auto it = std::find_if(candidates.begin(), candidates.end(),
                                   [&owned](const ItemConfigModel::Row& item) { return item->id == owned->itemConfigId; });
            if (it != candidates.end()) candidates.erase(it);
        }
    }
    if (currencyType != CurrencyType::AutoDetect) {
        const std::string name = ToString(currencyType);
        // A null cost counts as another key. An empty list has no other key, so an item without
        // costs survives this filter and is turned away by the emptiness tests below.
        const auto otherKey = [&name](const GameElementList& costs) {
            return std::any_of(costs.begin(), costs.end(),
                               [&name](const std::shared_ptr<GameElementData>& cost) { return !cost || cost->key != name; });
        };
        std::erase_if(candidates, [&otherKey](const ItemConfigModel::Row& item) {
            return otherKey(item->costs) || otherKey(item->alternativeCosts);
        });
    }
    // PayableCosts runs before Affordable, so null or negative entries do not reach the balance
    // check. Restrictions are not looked at, and an item sold just in-app does not count, having
    // no costs to cover.
    return std::any_of(candidates.begin(), candidates.end(), [this](const ItemConfigModel::Row& item) {
        return (!item->costs.empty() && PayableCosts(item->costs) && Affordable(item->costs)) ||
               (!item->alternativeCosts.empty() && PayableCosts(item->alternativeCosts) &&
                Affordable(item->alternativeCosts));
    });
}

}  // namespace Zintar
