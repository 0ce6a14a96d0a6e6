#pragma once
// Applies a finished purchase (first in the sequence on PurchasedIAPSignal):
// grants the bought item through collecting, applies the no-ads switch, marks
// the player eligible for promotions and raises IAPPurchaseDoneSignal.
//
// It owns the grant of the bought item itself, on every path (the store's
// purchase, a restore, a purchase billing reports on its own). A pack's
// contents are not granted here: see StoreManager and PurchaseItemGroupCommand.
//
// A purchase that failed or was cancelled, and a successful one whose product
// matches no row or no item, fail the command (the commands after it in the
// sequence do not run) and grant nothing; IAPPurchaseDoneSignal is raised in
// every case, so a caller waiting in the store always gets its answer.
#include <memory>

#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/store/PurchaseIAPResult.h"
#include "kernel/ioc/GameCommand.h"
#include "presentation/settings/SettingsStateModel.h"
#include "contracts/vexa/IBannerAds.h"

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

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void ApplyNoAds(const ItemConfigData& item, const IAPConfigData& row);
};

}  // namespace Zintar
