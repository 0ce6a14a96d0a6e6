#include "economy/store/IAPPurchasedCommand.h"

#include <string>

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
}

void IAPPurchasedCommand::Execute() {
    if (!purchaseResult) {
        // Billing raised no record: nothing to grant, but the waiting caller still ends.
        logger->LogError(Tag(), "IAP id: none - billing reported a purchase without a result");
        Fail();
        iapPurchaseDoneSignal->Dispatch(purchaseResult);
        return;
    }
    const std::string& productId = purchaseResult->purchasedItem.id;
    logger->Log(Tag(), [&] { return "IAP id: " + productId; });

    if (purchaseResult->result != PurchaseIAPResultCode::Success) {
        logger->Log(Tag(), "Purchase failed");
        Fail();
        iapPurchaseDoneSignal->Dispatch(purchaseResult);
        return;
    }

    const auto row = iapConfigModel->GetIAPByPurchaseId(productId);
    const auto item = row ? itemConfigModel->GetItemByIapConfigId(row->id) : nullptr;
    if (!row || !item) {
        logger->LogError(Tag(), "Could not find item config id for iap + " + productId);
        Fail();
        iapPurchaseDoneSignal->Dispatch(purchaseResult);
        return;
    }

    collectGameElementsSignal->Dispatch(GameElementList{itemConfigModel->ToGameElement(*item)});
    ApplyNoAds(*item, *row);
    settingsStateModel->SetPromotionEligibility(true);
    iapPurchaseDoneSignal->Dispatch(purchaseResult);
}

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
    // Not awaited: the purchase is applied whether or not a banner was up.
    bannerAds->Hide();
}

}  // namespace Zintar
