/*
 * Resolves a context's start or destroy signal at the moment of sending and dispatches it; an
 * exception during start-up ends here as a StartupFailure report, while one from the destroy
 * signal passes to the caller.
 */
#include "kernel/ioc/BaseContext.h"

#include "core/services/StartupFailure.h"
#include "kernel/ioc/FrameworkSignals.h"

namespace Zintar {

BaseContext::BaseContext(engine::Component& contextView) : contextView_(&contextView) {}

void BaseContext::SendStartSignal() {
    try {
        injectionBinder().GetInstance<StartSignal>()->Dispatch();
    } catch (const std::exception& e) {
        StartupFailure::Report(std::string("a start-up command failed: ") + e.what());
    } catch (...) {
        StartupFailure::Report("a start-up command failed");
    }
}

void BaseContext::SendOnDestroySignal() { injectionBinder().GetInstance<OnDestroySignal>()->Dispatch(); }

}  // namespace Zintar
