#pragma once
// Second start-up command: starts the maker's SDK and holds the start-up
// sequence until the SDK reports ready.
#include <memory>

#include "kernel/ioc/GameCommand.h"
#include "contracts/vexa/IVexaCoreInitializer.h"

namespace Zintar {

class SetupVexaCommand final : public GameCommand {
public:
    std::shared_ptr<IVexaCoreInitializer> vexaCoreInitializer;

    void Inject(ioc::Injector& in) override;
    // Retains itself and releases when the initialiser's promise settles. A
    // failed set-up is logged and the sequence goes on without the SDK, as
    // with the null initialiser: the start-up never waits for ever.
    void Execute() override;
};

}  // namespace Zintar
