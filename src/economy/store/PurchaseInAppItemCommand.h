#pragma once
// Starts an in-app purchase (on RequestPurchaseInAppItemSignal): shows the
// waiting popup where the platform wants one, marks that no restore has
// completed since, asks billing for the running store's product id and holds
// itself until billing reports.
//
// Whatever product the next PurchasedIAPSignal reports ends the wait: the
// popup closes, the listener goes and the command is released.
#include <memory>

#include "data/models/GeneralParameterConfigModel.h"
#include "economy/catalogue/IAPConfigData.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "contracts/economy/StoreSignals.h"
#include "kernel/ioc/GameCommand.h"
#include "platform/ioc/Signal.h"
#include "contracts/presentation/IModalHandle.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar {

class PurchaseInAppItemCommand final : public GameCommand {
public:
    static constexpr const char* WaitForPurchaseModalPath = "GamePopups/WaitForPurchaseModal";
    static constexpr const char* ShouldShowWaitingModalParameter = "ShouldShowWaitingModal";
    static constexpr const char* RestoredPurchasesKey = "restoredPurchases";

    std::shared_ptr<IBillingService> billingService;
    // The payload: the product row to buy.
    std::shared_ptr<IAPConfigData> iapConfigData;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal;
    std::shared_ptr<GeneralParameterConfigModel> generalParamtersConfigModel;
    std::shared_ptr<IAPConfigModel> iapConfigModel;

    ~PurchaseInAppItemCommand() override;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

    // The iPhone and the desktop editor (the variant the editors' paths run
    // on) show the waiting popup unless the general parameter says no;
    // Android and the desktop player never do.
    bool ShouldShowWaitingModal() const;

private:
    void OnPurchased();

    std::shared_ptr<IModalHandle> waitingModal_;
    ioc::ListenerId listenerId_{};
    bool listening_ = false;
};

}  // namespace Zintar
