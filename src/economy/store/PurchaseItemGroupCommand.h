#pragma once
// Grants a pack bought in-app by its pack-cost item (game context, on
// PurchasedIAPSignal): records every pack-cost item of the pack in the
// inventory (the ownership mark the shop reads) and, unless the store's pack
// flow has already claimed this billing result, grants the pack's other
// items, each once, by what granting it produces (a currency pack credits
// its currency and quantity). So a pack restored or reported by billing
// without the store's flow still arrives whole, and one bought through the
// store is not granted twice.
//
// Other results (not a success, no row or item, not a pack-cost item, no
// pack holding it) grant nothing.
#include <memory>

#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "contracts/economy/ItemSignals.h"
#include "economy/store/PurchaseIAPResult.h"
#include "economy/store/StoreManager.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class PurchaseItemGroupCommand final : public GameCommand {
public:
    std::shared_ptr<PurchaseIAPResult> purchaseResult;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<IAPConfigModel> iapConfigModel;
    // Asked who grants the pack's contents.
    std::shared_ptr<StoreManager> storeManager;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
