#pragma once
// The game's IAppsFlyer over the SDK's attribution service, taken from the
// SDK manager after injection (or at the first report after the SDK's
// set-up); without it a report does nothing.
#include <memory>

#include "contracts/vexa/IAppsFlyer.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Publishing {

class VexaAppsFlyerProvider final : public IAppsFlyer {
public:
    void PostConstruct();
    void ReportPurchase(const std::string& price, const std::string& currency) override;

private:
    Plugins::Vexa::IVexaAppsFlyer* Service();
    std::shared_ptr<Plugins::Vexa::IVexaAppsFlyer> service_;
};

}  // namespace Zintar::Publishing
