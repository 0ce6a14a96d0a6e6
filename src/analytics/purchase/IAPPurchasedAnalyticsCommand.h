#pragma once
// Reports a completed real-money purchase to the SDK's revenue reporting
// (second in the sequence on PurchasedIAPSignal, so it runs only after
// IAPPurchasedCommand accepted the purchase): the product's local price as
// decimal text, its ISO 4217 currency code and the store product id.
//
// Nothing is reported while billing restores purchases: a restored purchase
// was paid before and is not revenue now.
#include <memory>
#include <string>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/vexa/IBillingService.h"
#include "economy/store/PurchaseIAPResult.h"
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

class IAPPurchasedAnalyticsCommand final : public GameCommand {
public:
    static constexpr const char* SkipLine = "Execute - Skipping report to analytics since restore flag is set";

    std::shared_ptr<PurchaseIAPResult> purchaseResult;
    std::shared_ptr<IAnalyticsService> analyticsService;
    std::shared_ptr<IBillingService> billingService;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

    // The price as the decimal text the report carries ("0.99", "12", "4.5").
    static std::string PriceText(double price);
};

}  // namespace Zintar
