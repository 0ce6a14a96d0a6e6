#include "economy/store/PurchaseInAppItemCommand.h"

#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar {

PurchaseInAppItemCommand::~PurchaseInAppItemCommand() {
    if (listening_ && purchasedIAPSignal) purchasedIAPSignal->RemoveListener(listenerId_);
}

void PurchaseInAppItemCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(billingService);
    in.Into(iapConfigData);
    in.Into(modalityManager);
    in.Into(purchasedIAPSignal);
    in.Into(generalParamtersConfigModel);
    in.Into(iapConfigModel);
}

bool PurchaseInAppItemCommand::ShouldShowWaitingModal() const {
    const auto platform = engine::Application::platform();
    const bool waitingPlatform = platform == engine::RuntimePlatform::IPhonePlayer || engine::Application::isEditor();
    return waitingPlatform && generalParamtersConfigModel->GetBool(ShouldShowWaitingModalParameter, true);
}

void PurchaseInAppItemCommand::Execute() {
    if (!iapConfigData) {
        logger->LogError(Tag(), "PurchaseInAppItemCommand.Execute - no product row to purchase");
        return;
    }
    logger->Log(Tag(), [&] { return "PurchaseInAppItemCommand.Execute of " + iapConfigData->id; });

    // The binder holds the retained command; the listener only finds it, so a
    // purchase that never ends leaves nothing behind once the context ends.
    std::weak_ptr<PurchaseInAppItemCommand> weakSelf =
        std::static_pointer_cast<PurchaseInAppItemCommand>(shared_from_this());
    listenerId_ = purchasedIAPSignal->AddOnce([weakSelf](const std::shared_ptr<PurchaseIAPResult>&) {
        if (auto self = weakSelf.lock()) self->OnPurchased();
    });
    listening_ = true;

    if (ShouldShowWaitingModal()) {
        waitingModal_ = std::make_shared<AppModalHandle<>>(WaitForPurchaseModalPath, IModalMaskType::Masked);
        modalityManager->Add(waitingModal_, true, true);
    }

    engine::PlayerPrefs::SetInt(RestoredPurchasesKey, 0);
    engine::PlayerPrefs::Save();

    // Held before billing is asked: a billing that reports inside the request
    // (a store that refuses at once) then releases a held command.
    Retain();
    billingService->PurchaseItem(iapConfigModel->GetIAPId(*iapConfigData));
}

void PurchaseInAppItemCommand::OnPurchased() {
    listening_ = false;  // a one-time listener is gone once it ran
    if (waitingModal_) {
        waitingModal_->Close();
        waitingModal_.reset();
    }
    if (!IsFinished()) Release();
}

}  // namespace Zintar
