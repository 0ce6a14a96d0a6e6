#pragma once
// Binder extensions of the binding tables beside ReBind and SafeBind (which
// the injection and command binders offer themselves).
#include "platform/ioc/InjectionBinder.h"

namespace Zintar::BinderExtensions {

// Binds S as a singleton in `binder`, then re-binds T to S, cross-context,
// with a new S per request through T.
template <class T, class S>
requires ioc::Creatable<S> && std::derived_from<S, T>
void Wire(ioc::InjectionBinder& binder) {
    binder.Bind<S>().ToSingleton();
    binder.ReBind<T>().template To<S>().CrossContext();
}

}  // namespace Zintar::BinderExtensions
