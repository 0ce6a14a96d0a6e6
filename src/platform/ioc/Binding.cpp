/*
 * Holds the type-independent half of a binding, and the binder that stores bindings by key. Set-up
 * gives a binding its target, either a recipe or a ready value, together with an accessor for each
 * key. Provide then pairs the accessor of the requested key with a holder, which Obtain makes or
 * reuses when the target is a recipe. The first request that finds a target marks the binding in
 * use, and from then on its target and singleton option are fixed.
 */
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

Binding::~Binding() = default;

Holder::~Holder() = default;

std::shared_ptr<Holder> Own(Holder* holder) { return std::shared_ptr<Holder>(holder); }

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

// The keys may come in another order than the binding's own; a different count or a foreign key
// throws.
void Binding::CheckKeys(std::initializer_list<KeyAccess> access, const char* what) const {
    bool same = access.size() == keys_.size();
    for (const auto& given : access) same = same && HasKey(given.key);
    if (!same) throw BindingError(std::string(what) + ": the keys given do not match the binding of " + KeysText());
}

void Binding::SetImplementation(const Recipe& recipe, const std::type_info& impl,
                                std::initializer_list<KeyAccess> access) {
    CheckNotInUse("To");
    CheckKeys(access, "To");
    if (!recipe.create || !recipe.type) {
        throw BindingError("To: the binding of " + KeysText() + " needs a way to create its objects");
    }
    // The accessors expect objects of `impl`.
    if (*recipe.type != impl) {
        throw BindingError("To: the binding of " + KeysText() + " was given a recipe for " + KeyName(*recipe.type) +
                           ", not for " + KeyName(impl));
    }
    access_.assign(access.begin(), access.end());
    recipe_ = recipe;
    // Drops a value set earlier. With the singleton option on, Obtain would otherwise return that
    // old holder, and the new accessors would cast it to a holder type it may not be.
    instance_.reset();
    targetName_ = KeyName(*recipe.type);
    value_ = false;
}

void Binding::SetValue(std::shared_ptr<Holder> value, const std::type_info& type,
                       std::initializer_list<KeyAccess> access) {
    CheckNotInUse("ToValue");
    CheckKeys(access, "ToValue");
    if (!value) throw BindingError("ToValue: the value bound to " + KeysText() + " is null");
    access_.assign(access.begin(), access.end());
    recipe_ = Recipe{};
    instance_ = std::move(value);
    targetName_ = KeyName(type);
    value_ = true;
}

Binding::Provided Binding::Provide(std::type_index key, InjectionBinder& requester) {
    const KeyAccess* found = nullptr;
    for (const auto& entry : access_) {
        if (entry.key == key) found = &entry;
    }
    // Two separate mistakes end here: asking for a key the binding does not have, and asking
    // before any target was set.
    if (!found) {
        if (!HasKey(key)) throw InjectionError("the binding of " + KeysText() + " has no key " + KeyName(key));
        throw InjectionError("the binding of " + KeyName(key) +
                             " has nothing to hand out: give it an implementation (To) or a value (ToValue)");
    }
    Provided provided;
    provided.access_ = found->access;
    // A value sits in a SharedHolder, so inPlace_ keeps its default of false and As calls the
    // accessor as one that returns a shared_ptr.
    if (value_) {
        inUse_ = true;
        provided.holder_ = instance_;
    } else {
        provided.holder_ = Obtain(requester);
        provided.inPlace_ = recipe_.inPlace;
    }
    return provided;
}

std::shared_ptr<Holder> Binding::Obtain(InjectionBinder& requester) {
    // Set before creation starts, so nothing run by the recipe can swap it meanwhile; it stays set
    // even if creation fails.
    inUse_ = true;
    if (singleton_ && instance_) return instance_;
    // Set only while create runs further up the stack. If A needs B and B needs A, the second
    // request for A arrives here and throws instead of recursing without end.
    if (creating_) {
        throw InjectionError("circular dependency: creating " + targetName_ + " (bound to " + KeysText() +
                             ") needs " + targetName_ + " again");
    }
    creating_ = true;
    std::shared_ptr<Holder> object;
    try {
        object = recipe_.create(requester);
    } catch (...) {
        // Cleared on failure too, or the next request would be reported as circular.
        creating_ = false;
        throw;
    }
    creating_ = false;
    if (!object) throw InjectionError("creating " + targetName_ + " (bound to " + KeysText() + ") gave nothing");
    if (singleton_) {
        // Stored before its post-construction step, so that step may ask for it.
        instance_ = object;
        if (recipe_.postConstruct) {
            try {
                recipe_.postConstruct(*object);
            } catch (...) {
                // Forgets the singleton whose step failed, so the next request makes a new one.
                instance_.reset();
                throw;
            }
        }
    } else if (recipe_.postConstruct) {
        recipe_.postConstruct(*object);
    }
    return object;
}

void Binder::Add(std::shared_ptr<Binding> binding) {
    if (!binding) throw BindingError("a null binding cannot be stored");
    // Every key is checked before the first is stored; otherwise a conflict on the second key
    // would leave the first one bound.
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
    // This local share keeps the binding alive while its keys are walked, since erasing its last
    // entry could otherwise destroy the list being read.
    auto binding = Find(key);
    if (!binding) return false;
    for (const auto& k : binding->Keys()) byKey_.erase(k);
    return true;
}

bool Binder::Remove(const Binding& binding) {
    // The first key is enough to find it, and the constructor guarantees there is one. Comparing
    // addresses leaves another binding under the same key untouched.
    auto stored = Find(binding.Keys().front());
    if (stored.get() != &binding) return false;
    return Remove(binding.Keys().front());
}

std::size_t Binder::Count() const {
    // A binding with three keys fills three entries but counts once.
    std::unordered_set<const Binding*> distinct;
    for (const auto& [key, binding] : byKey_) distinct.insert(binding.get());
    return distinct.size();
}

}  // namespace ioc
