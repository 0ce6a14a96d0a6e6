#include "platform/ioc/InjectionBinder.h"

namespace ioc {

InjectionBinder::InjectionBinder(std::shared_ptr<Binder> crossContext) : crossContext_(std::move(crossContext)) {
    if (!crossContext_) throw BindingError("an injection binder needs the shared cross-context binder");
}

std::shared_ptr<Binding> InjectionBinder::FindBinding(std::type_index key) const {
    if (auto own = own_.Find(key)) return own;
    return crossContext_->Find(key);
}

bool InjectionBinder::HasBinding(std::type_index key) const { return FindBinding(key) != nullptr; }

bool InjectionBinder::Unbind(std::type_index key) {
    if (own_.Remove(key)) return true;
    return crossContext_->Remove(key);
}

}  // namespace ioc
