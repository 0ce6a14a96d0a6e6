/*
 * Traces a billing report to its pack in three lookups: product id to in-app row, row to catalogue
 * item, item id to the group that lists it. A lookup that finds nothing ends Execute before
 * anything is claimed or granted. The walk over the group's items then dispatches a separate
 * collect signal for each item it grants.
 */
#include "economy/store/PurchaseItemGroupCommand.h"

#include <algorithm>

namespace Zintar {

void PurchaseItemGroupCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(purchaseResult);
    in.Into(itemConfigModel);
    in.Into(itemGroupConfigModel);
    in.Into(collectGameElementsSignal);
    in.Into(iapConfigModel);
    in.Into(storeManager);
}

void PurchaseItemGroupCommand::Execute() {
    logger->Log(Tag(), "PurchaseItemGroupCommand - Execute");
    if (!purchaseResult) return;
    const std::string& productId = purchaseResult->purchasedItem.id;
    logger->Log(Tag(), [&] { return "IAP id: " + productId; });
    if (purchaseResult->result != PurchaseIAPResultCode::Success) return;

    const auto row = iapConfigModel->GetIAPByPurchaseId(productId);
    const auto packCost = row ? itemConfigModel->GetItemByIapConfigId(row->id) : nullptr;
    if (!packCost || packCost->itemType != ItemType::PackCost) return;

    ItemGroupConfigModel::Row pack;
    // The first group that lists the pack-cost item wins, so the order of GetAllGroups decides
    // when two groups share one.
    for (const auto& group : itemGroupConfigModel->GetAllGroups()) {
        if (std::find(group->items.begin(), group->items.end(), packCost->id) != group->items.end()) {
            pack = group;
            break;
        }
    }
    if (!pack) return;

    // Asked once, after the early returns, so a report without a pack claims nothing and one
    // answer holds for the whole loop.
    const bool grantContents = storeManager->ClaimPackGrant(purchaseResult);
    for (const auto& itemId : pack->items) {
        const auto item = itemConfigModel->GetItem(itemId);
        if (!item) {
            logger->LogError(Tag(), "the pack " + pack->id + " names the item " + itemId +
                                        ", which the catalogue lacks; it is not granted");
            continue;
        }
        if (item->itemType == ItemType::PackCost) {
            // Not tied to grantContents: the ownership mark is recorded even when the contents are
            // granted elsewhere.
            collectGameElementsSignal->Dispatch(GameElementList{GameElementData::CreateItem(item->id, item->quantity)});
        } else if (grantContents) {
            collectGameElementsSignal->Dispatch(GameElementList{itemConfigModel->ToGameElement(*item)});
        }
    }
}

}  // namespace Zintar
