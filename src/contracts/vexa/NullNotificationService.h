#pragma once
// Notifications where no platform service is configured: only logs.
#include "contracts/vexa/INotificationService.h"

namespace Zintar {

class NullNotificationService final : public INotificationService {
public:
    static constexpr bool IS_INITIALIZED = true;

    bool IsInitialised() const override { return IS_INITIALIZED; }
    // Writes "Init Notification Service" to the engine log and answers true:
    // there is nothing to prepare.
    bool Initialize() override;
};

}  // namespace Zintar
