#include "platform/ioc/Binding.h"

#include <algorithm>
#include <unordered_set>

namespace ioc {

Binding::Binding(std::vector<std::type_index> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) throw BindingError("a binding needs at least one key");
    std::unordered_set<std::type_index> seen;
    for (const auto& key : keys_) {
        if (!seen.insert(key).second) throw BindingError("the key " + KeyName(key) + " is given twice in one binding");
    }
}

bool Binding::HasKey(std::type_index key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

std::string Binding::KeysText() const {
    std::string text;
    for (const auto& key : keys_) {
        if (!text.empty()) text += ", ";
        text += KeyName(key);
    }
    return text;
}

void Binding::SetSingleton() {
    CheckNotInUse("ToSingleton");
    singleton_ = true;
}

void Binding::CheckNotInUse(const char* what) const {
    if (inUse_) {
        throw BindingError(std::string(what) + ": the binding of " + KeysText() +
                           " has already handed out objects; unbind it and bind it anew");
    }
}

void Binder::Add(std::shared_ptr<Binding> binding) {
    if (!binding) throw BindingError("a null binding cannot be stored");
    for (const auto& key : binding->Keys()) {
        if (Has(key)) {
            throw BindingError("the key " + KeyName(key) +
                               " is already bound in this binder; remove its binding first (Unbind, ReBind)");
        }
    }
    for (const auto& key : binding->Keys()) byKey_[key] = binding;
}

std::shared_ptr<Binding> Binder::Find(std::type_index key) const {
    auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second;
}

bool Binder::Remove(std::type_index key) {
    auto binding = Find(key);
    if (!binding) return false;
    for (const auto& k : binding->Keys()) byKey_.erase(k);
    return true;
}

bool Binder::Remove(const Binding& binding) {
    auto stored = Find(binding.Keys().front());
    if (stored.get() != &binding) return false;
    return Remove(binding.Keys().front());
}

std::size_t Binder::Count() const {
    std::unordered_set<const Binding*> distinct;
    for (const auto& [key, binding] : byKey_) distinct.insert(binding.get());
    return distinct.size();
}

}  // namespace ioc
