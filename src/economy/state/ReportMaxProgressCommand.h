#pragma once
// Stores the furthest level reached for the server through the sync service.
// The binding tables bind it to no signal; a binding would give it the level
// as its int argument.
#include <memory>

#include "kernel/ioc/GameCommand.h"
#include "contracts/server/ISyncService.h"

namespace Zintar {

class ReportMaxProgressCommand final : public GameCommand {
public:
    // Injected.
    int levelReached = 0;
    std::shared_ptr<ISyncService> syncService;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
