#pragma once
// One injection binding and the store of bindings (a binder).
//
// A binding maps one or several keys to what a request for any of them gets:
// a new object per request (implementation), one object made at the first
// request (singleton) or a given object (value). The object is held once, as
// shared_ptr<Impl> inside a HolderOf<Impl>; each key has its own typed
// accessor that converts it to shared_ptr<Key>, so nothing passes through an
// untyped pointer.
//
// Binding tables instantiate this per bound type, so everything that does not
// depend on the type (key checks, the singleton slot, circular-dependency
// detection, the post-construction order, every error text) is compiled once
// in Binding.cpp. Per type there are only plain functions: the recipe's
// creation and post-construction step (per Impl) and the accessor (per key).
//
// Bindings are made through InjectionBinder::Bind (see InjectionBinder.h);
// this header is the storage underneath.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ioc/Errors.h"

namespace ioc {

class InjectionBinder;

// The object a binding holds (or has just made), with its type erased.
class Holder {
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    virtual ~Holder();
};

template <class T>
class HolderOf final : public Holder {
public:
    explicit HolderOf(std::shared_ptr<T> object) : object_(std::move(object)) {}
    const std::shared_ptr<T>& object() const { return object_; }

private:
    std::shared_ptr<T> object_;
};

// The accessor of key `Key` on a holder of `T`: a real conversion from
// shared_ptr<T> to shared_ptr<Key>. Only ever called on a HolderOf<T>.
template <class Key, class T>
std::shared_ptr<Key> AccessAs(const Holder& holder) {
    return static_cast<const HolderOf<T>&>(holder).object();
}

class Binding {
public:
    // A key's accessor with its type erased; stored with its key, and called
    // only as the std::shared_ptr<Key> (*)(const Holder&) it was made from.
    using ErasedAccess = void (*)();
    template <class Key>
    using Access = std::shared_ptr<Key> (*)(const Holder&);
    struct KeyAccess {
        std::type_index key;
        ErasedAccess access;
    };
    template <class Key, class T>
    static KeyAccess AccessFor() {
        return {std::type_index(typeid(Key)), reinterpret_cast<ErasedAccess>(&AccessAs<Key, T>)};
    }

    // How to make an object of one implementation type for a request.
    struct Recipe {
        const std::type_info* type = nullptr;
        // Makes and injects a new object, using the requesting context's bindings.
        std::unique_ptr<Holder> (*create)(InjectionBinder&) = nullptr;
        // The post-construction step; nullptr when the type has none.
        void (*postConstruct)(const Holder&) = nullptr;
    };

    // The answer to one request, type-erased: the object's holder and the
    // accessor of the key asked for. As<Key>() makes the typed result.
    class Provided {
    public:
        Provided() = default;
        // Only for the key the request named; nullptr when nothing was found.
        template <class Key>
        std::shared_ptr<Key> As() const {
            if (!holder_) return nullptr;
            return reinterpret_cast<Access<Key>>(access_)(*holder_);
        }

    private:
        friend class Binding;
        friend class InjectionBinder;

        std::shared_ptr<Binding> binding_;  // kept alive through the conversion
        std::unique_ptr<Holder> fresh_;     // a new object's holder (not a singleton's)
        const Holder* holder_ = nullptr;
        ErasedAccess access_ = nullptr;
    };

    explicit Binding(std::vector<std::type_index> keys);
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    ~Binding();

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
    std::shared_ptr<Key> Provide(InjectionBinder& requester) {
        return Provide(std::type_index(typeid(Key)), requester).As<Key>();
    }
    Provided Provide(std::type_index key, InjectionBinder& requester);

    // Set-up. `Keys` must be exactly this binding's keys. Throws BindingError
    // once the binding is in use.
    template <class Impl, class... Keys>
    void SetImplementation(const Recipe& recipe) {
        SetImplementation(recipe, {AccessFor<Keys, Impl>()...});
    }
    template <class Value, class... Keys>
    void SetValue(std::shared_ptr<Value> value) {
        std::unique_ptr<Holder> held;
        if (value) held.reset(new HolderOf<Value>(std::move(value)));
        SetValue(std::move(held), typeid(Value), {AccessFor<Keys, Value>()...});
    }
    void SetImplementation(const Recipe& recipe, std::initializer_list<KeyAccess> access);
    // `value` is null when the value given was.
    void SetValue(std::unique_ptr<Holder> value, const std::type_info& type, std::initializer_list<KeyAccess> access);
    void SetSingleton();
    void SetCrossContext(bool crossContext) { crossContext_ = crossContext; }

private:
    void CheckKeys(std::initializer_list<KeyAccess> access, const char* what) const;
    void CheckNotInUse(const char* what) const;
    const Holder& Obtain(InjectionBinder& requester, std::unique_ptr<Holder>& fresh);

    std::vector<std::type_index> keys_;
    std::vector<KeyAccess> access_;
    Recipe recipe_;
    // The singleton once made, or the value.
    std::unique_ptr<Holder> instance_;
    std::string targetName_;
    bool creating_ = false;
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

}  // namespace ioc
