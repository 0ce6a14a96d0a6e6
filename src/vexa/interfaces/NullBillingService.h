#pragma once
// Billing where no store is configured: starting it only says so.
#include "vexa/interfaces/IBillingService.h"

namespace Zintar {

class NullBillingService final : public IBillingService {
public:
    // Writes "Init Billing" to the engine log; no store is contacted.
    void InitBilling() override;
};

}  // namespace Zintar
