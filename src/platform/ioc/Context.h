#pragma once
// An injection context: its own injection binder, the cross-context binder
// it shares with every other context, a command binder and its views.
//
// The first context made (while no other first context is alive) is the
// root: it creates the shared cross-context binder. Every later context
// joins the root's shared binder, so the root's cross-context bindings are
// visible in it and its own cross-context bindings are visible in the root.
//
//   ioc::Context main;                       // the root
//   ioc::Context game;                       // joins main's shared binder
//   main.injectionBinder().Bind<ServerTime>().ToSingleton().CrossContext();
//   game.injectionBinder().GetInstance<ServerTime>();   // the same object as through main
//
// The first context is process-wide state: Context::FirstContext() reads it,
// Context::ResetForTests() forgets it. Contexts are made and used on one thread.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ioc/Binding.h"
#include "platform/ioc/CommandBinder.h"
#include "platform/ioc/IInjector.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/ioc/Signal.h"
#include "platform/ioc/View.h"

namespace ioc {

namespace detail {
struct ContextLife {
    Context* context;
};
struct ViewLink {
    View* view;
};
}  // namespace detail

class Context {
public:
    Context();
    // Its views are left without a context, its command bindings leave their
    // signals, its injector stops working; a root stops being the first context.
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    InjectionBinder& injectionBinder() { return injection_; }
    CommandBinder& commandBinder() { return commands_; }
    // This context's injector, for binding as a value.
    const std::shared_ptr<IInjector>& injector() const { return injector_; }

    bool IsFirstContext() const { return FirstContext() == this; }
    // The root context; nullptr when none is alive.
    static Context* FirstContext();
    // Forgets the first context (contexts still alive keep working).
    static void ResetForTests();

    // Injects the view from this context and records that it joined. A view
    // that has joined another context throws BindingError; joining again the
    // context it is in does nothing. If its injection throws, it has not joined.
    void AddView(View& view);
    // The view leaves this context; false when it had not joined it.
    bool RemoveView(View& view);
    // The live views that have joined this context.
    std::size_t ViewCount() const;

private:
    std::shared_ptr<Binder> shared_;
    InjectionBinder injection_;
    CommandBinder commands_;
    std::shared_ptr<IInjector> injector_;
    std::shared_ptr<detail::ContextLife> life_;
    std::vector<std::weak_ptr<detail::ViewLink>> views_;
};

}  // namespace ioc
