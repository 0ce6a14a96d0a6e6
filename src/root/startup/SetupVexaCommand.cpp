#include "root/startup/SetupVexaCommand.h"

#include "core/services/StartupFailure.h"

namespace Zintar {

void SetupVexaCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(vexaCoreInitializer);
}

void SetupVexaCommand::Execute() {
    logger->Log(Tag(), "Execute - initialising the Vexa SDK");
    // Retained before the promise is asked for: a promise that is already
    // resolved runs its continuation at once.
    Retain();
    auto self = std::static_pointer_cast<SetupVexaCommand>(shared_from_this());
    promise::Promise<void> ready;
    try {
        ready = vexaCoreInitializer->Init();
    } catch (const std::exception& e) {
        logger->LogError(Tag(), std::string("Vexa SDK set-up failed: ") + e.what());
        Release();
        return;
    }
    // Release runs the commands after this one inside the continuation; what
    // they throw rejects the chain, which ends the start-up with its cause.
    ready.Then(
             [self] {
                 self->logger->Log(self->Tag(), "Vexa SDK ready");
                 self->Release();
             },
             [self](const promise::Error& error) {
                 self->logger->LogError(self->Tag(), "Vexa SDK set-up failed: " + error.Message());
                 self->Release();
             })
        .Catch([](const promise::Error& error) {
            StartupFailure::Report("a start-up command after the Vexa SDK set-up failed: " + error.Message());
        });
}

}  // namespace Zintar
