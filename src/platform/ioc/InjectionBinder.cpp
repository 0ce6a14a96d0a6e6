/*
 * Keeps a context's own bindings next to the shared cross-context ones and resolves keys against
 * both. Bind ends in MakeBinding, which puts the binding in the own binder; CrossContext may then
 * move it to the shared one, and GetInstance goes through Resolve to find the binding and have it
 * provide the object.
 */
#include "platform/ioc/InjectionBinder.h"

namespace ioc {

InjectionBinder::InjectionBinder(std::shared_ptr<Binder> crossContext) : crossContext_(std::move(crossContext)) {
    if (!crossContext_) throw BindingError("an injection binder needs the shared cross-context binder");
}

BindingOptions& BindingOptions::ToSingleton() {
    binding_->SetSingleton();
    return *this;
}

BindingOptions& BindingOptions::CrossContext() {
    if (binding_->IsCrossContext()) return *this;
    if (home_ != shared_) {
        if (!home_->Remove(*binding_)) {
            throw BindingError("CrossContext: the binding of " + binding_->KeysText() + " is no longer bound");
        }
        try {
            shared_->Add(binding_);
        } catch (const BindingError& e) {
            throw BindingError(std::string("CrossContext: ") + e.what());
        }
        home_ = shared_;
    }
    binding_->SetCrossContext(true);
    return *this;
}

BindingOptions InjectionBinder::MakeBinding(std::initializer_list<std::type_index> keys, const Binding::Recipe* own,
                                            std::initializer_list<Binding::KeyAccess> access) {
    auto binding = std::make_shared<Binding>(std::vector<std::type_index>(keys));
    // Without a recipe the binding starts with no implementation, until To or ToValue supplies
    // something to hand out.
    if (own) binding->SetImplementation(*own, *own->type, access);
    own_.Add(binding);
    return BindingOptions(std::move(binding), own_, *crossContext_);
}

Binding::Provided InjectionBinder::Resolve(std::type_index key, bool required) {
    std::shared_ptr<Binding> binding = FindBinding(key);
    if (!binding) {
        if (!required) return {};
        throw InjectionError("no binding for " + KeyName(key));
    }
    // `binding` stays alive through the conversion even if the creation unbinds it.
    Binding::Provided provided = binding->Provide(key, *this);
    provided.binding_ = std::move(binding);
    return provided;
}

std::shared_ptr<Binding> InjectionBinder::FindBinding(std::type_index key) const {
    // A key bound in both places resolves to the own binding, which hides the shared one from this
    // context only.
    if (auto own = own_.Find(key)) return own;
    return crossContext_->Find(key);
}

bool InjectionBinder::HasBinding(std::type_index key) const { return FindBinding(key) != nullptr; }

bool InjectionBinder::Unbind(std::type_index key) {
    if (own_.Remove(key)) return true;
    // The shared binding goes for every context that uses this binder. With a key bound in both
    // places, a first call removes the own binding and a second one the shared.
    return crossContext_->Remove(key);
}

}  // namespace ioc
