#pragma once
// Bound when the configured service bindings name no provider: reports nothing.
#include "contracts/vexa/IAppsFlyer.h"

namespace Zintar {

class NullVexaAppsFlyer final : public IAppsFlyer {
public:
    void ReportPurchase(const std::string&, const std::string&) override {}
};

}  // namespace Zintar
