#include "economy/store/RequestRestoreCommand.h"

namespace Zintar {

void RequestRestoreCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(billingService);
    in.Into(purchasedRestoredSignal);
}

void RequestRestoreCommand::Execute() {
    // The binder holds the retained command; the listener only finds it.
    std::weak_ptr<RequestRestoreCommand> weakSelf = std::static_pointer_cast<RequestRestoreCommand>(shared_from_this());
    purchasedRestoredSignal->AddOnce([weakSelf](bool) {
        if (auto self = weakSelf.lock()) self->OnPurchasesRestored();
    });
    logger->Log(Tag(), "RequestRestoreCommand.Execute - requesting restore");
    // Held before billing is asked, so a restore that ends inside the request releases a held command.
    Retain();
    billingService->RestorePurchases();
}

void RequestRestoreCommand::OnPurchasesRestored() {
    logger->Log(Tag(), "RequestRestoreCommand.OnPurchasesRestored : result");
    if (!IsFinished()) Release();
}

}  // namespace Zintar
