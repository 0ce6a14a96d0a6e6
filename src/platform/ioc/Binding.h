#pragma once
// One injection binding and the store of bindings (a binder).
//
// A binding maps one or several keys to what a request for any of them gets:
// a new object per request (implementation), one object made at the first
// request (singleton) or a given object (value). The object is held once,
// behind a type-erased Holder owned by shared_ptr<Holder>:
// - an object the binding makes lives in place in an InPlaceHolder<Impl>;
//   a request gets shared_ptr<Key> sharing that holder's ownership;
// - a value, or a made object that shares itself (enable_shared_from_this),
//   keeps its own shared_ptr<T> in a SharedHolder<T>, converted to
//   shared_ptr<Key>, so it keeps its own control block.
// Each key has its own typed accessor doing the real T-to-Key conversion;
// no object pointer passes through an untyped pointer.
//
// Binding tables instantiate this per bound type, so everything that does not
// depend on the type (key checks, the singleton slot, circular-dependency
// detection, the post-construction order and its rollback, in-use checks,
// every error text) is compiled once in Binding.cpp. Per type there are only
// plain functions: the recipe's creation and post-construction step (per
// Impl, see InjectionBinder.h) and the accessor (per key).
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

// A class that hands out shared_ptrs to itself (enable_shared_from_this).
template <class T>
concept SharesItself = requires(T& object) { object.weak_from_this(); };

// What a binding holds, or has just made, with its type erased.
class Holder {
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    virtual ~Holder();
};
// Takes ownership of a new holder (deleting it if that fails): the one
// control block for every bound type.
std::shared_ptr<Holder> Own(Holder* holder);

template <class T>
class InPlaceHolder final : public Holder {
public:
    InPlaceHolder() : object() {}
    template <class Arg>
    explicit InPlaceHolder(Arg& arg) : object(arg) {}
    T object;
};
template <class T>
class SharedHolder final : public Holder {
public:
    explicit SharedHolder(std::shared_ptr<T> object) : object(std::move(object)) {}
    std::shared_ptr<T> object;
};

// The accessors of key `Key` on a holder of `T`. Only ever called on the
// holder type they name.
template <class Key, class T>
Key* InPlaceAs(Holder& holder) {
    return &static_cast<InPlaceHolder<T>&>(holder).object;
}
template <class Key, class T>
std::shared_ptr<Key> SharedAs(Holder& holder) {
    return static_cast<SharedHolder<T>&>(holder).object;
}

class Binding {
public:
    // A key's accessor with its type erased; stored with its key and called
    // only as the InPlaceAs/SharedAs function it was made from.
    using ErasedAccess = void (*)();
    struct KeyAccess {
        std::type_index key;
        ErasedAccess access;
    };

    // How to make an object of one implementation type for a request
    // (RecipeFor<Impl>() in InjectionBinder.h).
    struct Recipe {
        const std::type_info* type = nullptr;
        // Makes and injects a new object, using the requesting context's bindings.
        std::shared_ptr<Holder> (*create)(InjectionBinder&) = nullptr;
        // The post-construction step; nullptr when the type has none.
        void (*postConstruct)(Holder&) = nullptr;
        // Whether create makes an InPlaceHolder (else a SharedHolder).
        bool inPlace = false;
    };

    // The answer to one request, type-erased: the object's holder and the
    // accessor of the key asked for.
    class Provided {
    public:
        Provided() = default;
        // The typed result, for the key the request named; nullptr when
        // nothing was found.
        template <class Key>
        std::shared_ptr<Key> As() const {
            if (!holder_) return nullptr;
            if (inPlace_) return std::shared_ptr<Key>(holder_, reinterpret_cast<Key* (*)(Holder&)>(access_)(*holder_));
            return reinterpret_cast<std::shared_ptr<Key> (*)(Holder&)>(access_)(*holder_);
        }

    private:
        friend class Binding;
        friend class InjectionBinder;

        std::shared_ptr<Binding> binding_;  // kept alive through the conversion
        std::shared_ptr<Holder> holder_;
        ErasedAccess access_ = nullptr;
        bool inPlace_ = false;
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

    // The accessor of `Key` for objects of `Impl` made by a binding.
    template <class Key, class Impl>
    static KeyAccess MadeAccess() {
        if constexpr (SharesItself<Impl>) {
            return {std::type_index(typeid(Key)), reinterpret_cast<ErasedAccess>(&SharedAs<Key, Impl>)};
        } else {
            return {std::type_index(typeid(Key)), reinterpret_cast<ErasedAccess>(&InPlaceAs<Key, Impl>)};
        }
    }

    // Set-up. `Keys` must be exactly this binding's keys and `recipe` one for
    // `Impl`. Throws BindingError once the binding is in use.
    template <class Impl, class... Keys>
    void SetImplementation(const Recipe& recipe) {
        SetImplementation(recipe, typeid(Impl), {MadeAccess<Keys, Impl>()...});
    }
    template <class Value, class... Keys>
    void SetValue(std::shared_ptr<Value> value) {
        std::shared_ptr<Holder> held;
        if (value) held = Own(new SharedHolder<Value>(std::move(value)));
        SetValue(std::move(held), typeid(Value),
                 {KeyAccess{std::type_index(typeid(Keys)), reinterpret_cast<ErasedAccess>(&SharedAs<Keys, Value>)}...});
    }
    void SetSingleton();
    void SetCrossContext(bool crossContext) { crossContext_ = crossContext; }

private:
    friend class InjectionBinder;

    // The compiled cores of the typed calls above.
    Provided Provide(std::type_index key, InjectionBinder& requester);
    void SetImplementation(const Recipe& recipe, const std::type_info& impl, std::initializer_list<KeyAccess> access);
    // `value` is null when the value given was.
    void SetValue(std::shared_ptr<Holder> value, const std::type_info& type, std::initializer_list<KeyAccess> access);

    void CheckKeys(std::initializer_list<KeyAccess> access, const char* what) const;
    void CheckNotInUse(const char* what) const;
    std::shared_ptr<Holder> Obtain(InjectionBinder& requester);

    std::vector<std::type_index> keys_;
    std::vector<KeyAccess> access_;
    Recipe recipe_;
    // The singleton once made, or the value.
    std::shared_ptr<Holder> instance_;
    std::string targetName_;
    bool creating_ = false;  // a creation is under way (a request for it again is circular)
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
