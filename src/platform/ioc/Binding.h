#pragma once
// One injection binding and the store of bindings (a binder).
//
// A binding maps one or several keys to what a request for any of them gets:
// a new object per request (implementation), one object made at the first
// request (singleton) or a given object (value). The object is held once, as
// shared_ptr<Impl>; each key has its own typed accessor that converts it to
// shared_ptr<Key>, so nothing passes through an untyped pointer.
//
// Bindings are made through InjectionBinder::Bind (see InjectionBinder.h);
// this header is the storage underneath.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ioc/Errors.h"

namespace ioc {

class InjectionBinder;

class Binding {
public:
    // How to make an object of Impl for a request.
    template <class Impl>
    struct Recipe {
        // Makes and injects a new object, using the requesting context's bindings.
        std::function<std::shared_ptr<Impl>(InjectionBinder&)> create;
        // The post-construction step; empty when the type has none.
        std::function<void(Impl&)> postConstruct;
    };

    explicit Binding(std::vector<std::type_index> keys);
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    const std::vector<std::type_index>& Keys() const { return keys_; }
    bool HasKey(std::type_index key) const;
    bool IsSingleton() const { return singleton_; }
    bool IsValue() const { return value_; }
    bool IsCrossContext() const { return crossContext_; }
    // Whether there is something to hand out (an implementation or a value).
    bool HasTarget() const { return !access_.empty(); }
    // True once the binding has handed out or begun to make an object; its
    // options cannot change from then on.
    bool IsInUse() const { return inUse_; }
    // The readable name of the implementation or value type; empty when none.
    const std::string& TargetName() const { return targetName_; }
    // "Zintar::IStoreManager, Zintar::StoreManager" (for messages).
    std::string KeysText() const;

    // The object under `Key`, for a request made through `requester` (which
    // injects whatever it makes).
    template <class Key>
    std::shared_ptr<Key> Provide(InjectionBinder& requester);

    // Set-up. `Keys` must be exactly this binding's keys. Throws BindingError
    // once the binding is in use.
    template <class Impl, class... Keys>
    void SetImplementation(Recipe<Impl> recipe);
    template <class Value, class... Keys>
    void SetValue(std::shared_ptr<Value> value);
    void SetSingleton();
    void SetCrossContext(bool crossContext) { crossContext_ = crossContext; }

private:
    struct AccessBase {
        virtual ~AccessBase() = default;
    };
    template <class Key>
    struct Access final : AccessBase {
        std::function<std::shared_ptr<Key>(InjectionBinder&)> provide;
    };
    template <class Impl>
    struct Slot {
        Recipe<Impl> recipe;
        std::shared_ptr<Impl> instance;
        bool creating = false;
    };

    template <class Impl>
    std::shared_ptr<Impl> Obtain(Slot<Impl>& slot, InjectionBinder& requester);
    template <class... Keys>
    void CheckKeys(const char* what) const;
    void CheckNotInUse(const char* what) const;

    std::vector<std::type_index> keys_;
    std::unordered_map<std::type_index, std::unique_ptr<AccessBase>> access_;
    std::string targetName_;
    bool singleton_ = false;
    bool value_ = false;
    bool crossContext_ = false;
    bool inUse_ = false;
};

// A store of bindings: each key at most once.
class Binder {
public:
    Binder() = default;
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    // Stores the binding under all its keys. A key that is already bound
    // here throws BindingError and nothing is stored.
    void Add(std::shared_ptr<Binding> binding);
    std::shared_ptr<Binding> Find(std::type_index key) const;
    bool Has(std::type_index key) const { return byKey_.count(key) != 0; }
    // Removes the binding that holds `key`, under every key it has; false when
    // there is none.
    bool Remove(std::type_index key);
    // Removes exactly this binding; false when it is not stored here.
    bool Remove(const Binding& binding);
    // The number of distinct bindings.
    std::size_t Count() const;

    template <class Key>
    bool Has() const {
        return Has(std::type_index(typeid(Key)));
    }
    template <class Key>
    bool Unbind() {
        return Remove(std::type_index(typeid(Key)));
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<Binding>> byKey_;
};

// ---- templates ----

template <class Key>
std::shared_ptr<Key> Binding::Provide(InjectionBinder& requester) {
    auto found = access_.find(std::type_index(typeid(Key)));
    if (found == access_.end()) {
        if (!HasKey(std::type_index(typeid(Key)))) {
            throw InjectionError("the binding of " + KeysText() + " has no key " + KeyName(typeid(Key)));
        }
        throw InjectionError("the binding of " + KeyName(typeid(Key)) +
                             " has nothing to hand out: give it an implementation (To) or a value (ToValue)");
    }
    auto* access = dynamic_cast<Access<Key>*>(found->second.get());
    if (!access) throw InjectionError("the binding's accessor for " + KeyName(typeid(Key)) + " has another type");
    return access->provide(requester);
}

template <class... Keys>
void Binding::CheckKeys(const char* what) const {
    std::vector<std::type_index> given{std::type_index(typeid(Keys))...};
    bool same = given.size() == keys_.size();
    for (const auto& key : given) same = same && HasKey(key);
    if (!same) throw BindingError(std::string(what) + ": the keys given do not match the binding of " + KeysText());
}

template <class Impl, class... Keys>
void Binding::SetImplementation(Recipe<Impl> recipe) {
    CheckNotInUse("To");
    CheckKeys<Keys...>("To");
    if (!recipe.create) throw BindingError("To: the binding of " + KeysText() + " needs a way to create its objects");
    auto slot = std::make_shared<Slot<Impl>>();
    slot->recipe = std::move(recipe);
    access_.clear();
    (
        [&] {
            auto access = std::make_unique<Access<Keys>>();
            access->provide = [this, slot](InjectionBinder& requester) -> std::shared_ptr<Keys> {
                return Obtain(*slot, requester);
            };
            access_[std::type_index(typeid(Keys))] = std::move(access);
        }(),
        ...);
    targetName_ = KeyName(typeid(Impl));
    value_ = false;
}

template <class Value, class... Keys>
void Binding::SetValue(std::shared_ptr<Value> value) {
    CheckNotInUse("ToValue");
    CheckKeys<Keys...>("ToValue");
    if (!value) throw BindingError("ToValue: the value bound to " + KeysText() + " is null");
    access_.clear();
    (
        [&] {
            auto access = std::make_unique<Access<Keys>>();
            access->provide = [this, value](InjectionBinder&) -> std::shared_ptr<Keys> {
                inUse_ = true;
                return value;
            };
            access_[std::type_index(typeid(Keys))] = std::move(access);
        }(),
        ...);
    targetName_ = KeyName(typeid(Value));
    value_ = true;
}

template <class Impl>
std::shared_ptr<Impl> Binding::Obtain(Slot<Impl>& slot, InjectionBinder& requester) {
    inUse_ = true;
    if (singleton_ && slot.instance) return slot.instance;
    if (slot.creating) {
        throw InjectionError("circular dependency: creating " + targetName_ + " (bound to " + KeysText() +
                             ") needs " + targetName_ + " again");
    }
    slot.creating = true;
    std::shared_ptr<Impl> object;
    try {
        object = slot.recipe.create(requester);
    } catch (...) {
        slot.creating = false;
        throw;
    }
    slot.creating = false;
    if (!object) throw InjectionError("creating " + targetName_ + " (bound to " + KeysText() + ") gave nothing");
    if (singleton_) {
        // Stored before its post-construction step, so that step may ask for it.
        slot.instance = object;
        if (slot.recipe.postConstruct) {
            try {
                slot.recipe.postConstruct(*object);
            } catch (...) {
                slot.instance.reset();
                throw;
            }
        }
    } else if (slot.recipe.postConstruct) {
        slot.recipe.postConstruct(*object);
    }
    return object;
}

}  // namespace ioc
