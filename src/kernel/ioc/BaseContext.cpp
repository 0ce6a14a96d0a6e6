#include "kernel/ioc/BaseContext.h"

#include "kernel/ioc/FrameworkSignals.h"

namespace Zintar {

BaseContext::BaseContext(engine::Component& contextView) : contextView_(&contextView) {}

void BaseContext::SendStartSignal() { injectionBinder().GetInstance<StartSignal>()->Dispatch(); }

void BaseContext::SendOnDestroySignal() { injectionBinder().GetInstance<OnDestroySignal>()->Dispatch(); }

}  // namespace Zintar
