/*
 * Asks the billing service to restore purchases when run on Android and only logs elsewhere;
 * Inject must have filled billingService before Execute runs, as it is used directly.
 */
#include "vexa/billing/BillingReadyCommand.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace Zintar {

void BillingReadyCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(billingService);
}

void BillingReadyCommand::Execute() {
    engine::Debug::Log("BillingReadyCommand.Execute");
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    engine::Debug::Log("BillingReadyCommand - Android platform detected, automatically restoring purchases.");
    billingService->RestorePurchases();
}

}  // namespace Zintar
