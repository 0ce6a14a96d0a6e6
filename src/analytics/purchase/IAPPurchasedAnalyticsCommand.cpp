/*
 * Forwards one purchase result to the analytics service, with price and currency looked up in
 * billing by the product id. Injection must come first, since Execute() uses its collaborators
 * without null checks.
 */
#include "analytics/purchase/IAPPurchasedAnalyticsCommand.h"

#include "platform/engine/TextFormat.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void IAPPurchasedAnalyticsCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(purchaseResult);
    in.Into(analyticsService);
    in.Into(billingService);
}

std::string IAPPurchasedAnalyticsCommand::PriceText(double price) { return engine::FormatArg(price).ToText(); }

void IAPPurchasedAnalyticsCommand::Execute() {
    const std::string productId = purchaseResult->purchasedItem.id;
    // Tested before the price and currency lookups, so a restore leaves only the log line.
    if (billingService->IsRestoreInProgress()) {
        logger->Log(Tag(), SkipLine);
        return;
    }
    analyticsService->ReportPurchase(PriceText(billingService->GetPriceInLocalCurrency(productId)),
                                     billingService->GetISOCurrencySymbol(productId), productId);
}

}  // namespace Zintar
