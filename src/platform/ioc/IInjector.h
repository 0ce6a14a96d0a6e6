#pragma once
// A context's injector as an object that can itself be bound and injected
// ("IInjector bound to the context's injector"): it makes objects from the
// context's bindings and injects existing ones. It does not keep the context
// alive; used after the context has ended it throws InjectionError.
//
//   in.Bind<ioc::IInjector>().ToValue(context.injector()).CrossContext();
//   auto handle = injector->GetInstance<IPopupHandle>();
//   injector->Inject(*suite);                          // members, then PostConstruct
#include <memory>

#include "platform/ioc/Errors.h"
#include "platform/ioc/InjectionBinder.h"

namespace ioc {

class Context;

class IInjector {
public:
    explicit IInjector(InjectionBinder& binder) : binder_(&binder) {}
    IInjector(const IInjector&) = delete;
    IInjector& operator=(const IInjector&) = delete;

    template <class T>
    std::shared_ptr<T> GetInstance() {
        return Binder().GetInstance<T>();
    }
    template <class T>
    void Inject(T& object) {
        Binder().Inject(object);
    }
    bool IsValid() const { return binder_ != nullptr; }

private:
    friend class Context;

    InjectionBinder& Binder() const {
        if (!binder_) throw InjectionError("the injector's context has ended");
        return *binder_;
    }
    void Invalidate() { binder_ = nullptr; }

    InjectionBinder* binder_;
};

}  // namespace ioc
