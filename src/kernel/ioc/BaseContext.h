#pragma once
// The common base of the main and the game context: an injection context
// whose commands run on signal dispatch (the framework's command binder
// already binds commands to signals), with its scene component as context
// view, and the dispatch of its start and destroy signals.
#include "platform/engine/Component.h"
#include "platform/ioc/Context.h"

namespace Zintar {

class BaseContext : public ioc::Context {
public:
    explicit BaseContext(engine::Component& contextView);
    ~BaseContext() override = default;

    // The holder component; null once it is destroyed.
    engine::Component* contextView() const { return contextView_.Get(); }

    // Dispatches this context's StartSignal, resolved through its injection
    // binder (InjectionError when nothing is bound).
    void SendStartSignal();
    // The same for OnDestroySignal.
    void SendOnDestroySignal();

private:
    engine::Ref<engine::Component> contextView_;
};

}  // namespace Zintar
