#pragma once
// A context's injection binder: its own bindings, the cross-context bindings
// it shares with the other contexts, and the injection of objects.
//
// Binding (each call returns the binding's builder; options follow):
//   in.Bind<StartSignal>().ToSingleton();                          // own class, one instance, this context only
//   in.Bind<IStoreManager, StoreManager>().To<StoreManager>().ToSingleton().CrossContext();  // two keys, one object
//   in.Bind<ConnectionHandler>().CrossContext();                   // a new object per request, seen by all contexts
//   in.Bind<IGameDB>().ToValue(gameDb).CrossContext();             // a given object, handed out unchanged
//   in.ReBind<IAnalyticsService>().To<AnalyticsService>().ToSingleton().CrossContext();
//
// ToSingleton and CrossContext do not depend on the keys: they return the
// key-independent BindingOptions, so they come after To/ToValue in a chain.
//
// Resolution looks in the context's own binder first, then in the shared
// one. Whatever a request creates is injected by the binder that was asked,
// so it sees that context's own bindings. Making a binding creates nothing.
//
// Compile cost: a binding table instantiates Bind once per row, so the
// templates here stay thin. Per type there are only plain functions (the
// creation and post-construction step of RecipeFor<Impl>, an accessor per
// key); the options, the binding itself and the resolution are compiled once
// (InjectionBinder.cpp, Binding.cpp). An object made by a binding lives in
// place in its holder, under the one shared_ptr<Holder> control block; a class
// that shares itself (enable_shared_from_this) gets its own shared_ptr, so
// shared_from_this works from its Inject on.
//
// Injection by registration: a class lists its injected members in
//     void Inject(ioc::Injector& in) { in.Into(storeManager); in.IntoOptional(crashTools); }
// and may declare `void PostConstruct()`, run once after injection. A class
// may instead (or also) take `ioc::Injector&` in its constructor and fetch
// with `in.Get<T>()`. All three are found by concepts; none is required.
#include <concepts>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/ioc/Binding.h"
#include "platform/ioc/Errors.h"
#include "platform/ioc/SignalArguments.h"

namespace ioc {

class InjectionBinder;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// What an injectable class's Inject (or constructor) receives.
class Injector {
public:
    explicit Injector(InjectionBinder& binder, const SignalArguments* arguments = nullptr)
        : binder_(&binder), arguments_(arguments) {}

    // A required member: InjectionError naming the key when nothing is bound.
    template <class T>
    void Into(std::shared_ptr<T>& member);
    // An optional member: left empty when nothing is bound.
    template <class T>
    void IntoOptional(std::shared_ptr<T>& member);
    // A plain value: the dispatching signal's argument of that type, else a
    // copy of the bound object.
    template <class T>
        requires(!std::is_const_v<T> && !IsSharedPtr<T>::value)
    void Into(T& member);

    // For constructor injection: the bound object (required).
    template <class T>
    std::shared_ptr<T> Get();

    InjectionBinder& binder() const { return *binder_; }

private:
    InjectionBinder* binder_;
    const SignalArguments* arguments_;
};

template <class T>
concept Injectable = requires(T& object, Injector& in) { object.Inject(in); };
template <class T>
concept PostConstructible = requires(T& object) { object.PostConstruct(); };
template <class T>
concept ConstructibleWithInjector = std::constructible_from<T, Injector&>;
// A class the binders can make: concrete, built from the injector or from nothing.
template <class T>
concept Creatable =
    std::is_class_v<T> && !std::is_abstract_v<T> && (ConstructibleWithInjector<T> || std::default_initializable<T>);
// A binding of `Key` may hand out a `Target`.
template <class Target, class Key>
concept BindableAs = std::same_as<Target, Key> || std::derived_from<Target, Key>;

// A new T, built from the injector when it takes one, else value-initialised;
// `Made` is T or a holder that builds its T the same way.
template <Creatable T, class Made = T>
Made* New(Injector& in) {
    if constexpr (ConstructibleWithInjector<T>) {
        return new Made(in);
    } else {
        return new Made();
    }
}

template <class T>
void RunInject(T& object, Injector& in) {
    if constexpr (Injectable<T>) object.Inject(in);
}

template <class T>
void RunPostConstruct(T& object) {
    if constexpr (PostConstructible<T>) object.PostConstruct();
}

// Makes a T: constructor (with the injector when it takes one), then Inject.
// The post-construction step is left to the caller, which decides when it runs.
template <Creatable T>
std::shared_ptr<T> Construct(InjectionBinder& binder, const SignalArguments* arguments = nullptr) {
    Injector in(binder, arguments);
    std::shared_ptr<T> object(New<T>(in));
    RunInject(*object, in);
    return object;
}

// The per-type functions of a recipe: the object is owned before it is
// injected, so its Inject may already share it.
template <Creatable Impl>
std::shared_ptr<Holder> CreateHeld(InjectionBinder& requester) {
    Injector in(requester);
    if constexpr (SharesItself<Impl>) {
        std::shared_ptr<Impl> object(New<Impl>(in));
        std::shared_ptr<Holder> held = Own(new SharedHolder<Impl>(object));
        RunInject(*object, in);
        return held;
    } else {
        auto* made = New<Impl, InPlaceHolder<Impl>>(in);
        std::shared_ptr<Holder> held = Own(made);
        RunInject(made->object, in);
        return held;
    }
}
template <PostConstructible Impl>
void PostConstructHeld(Holder& holder) {
    if constexpr (SharesItself<Impl>) {
        static_cast<SharedHolder<Impl>&>(holder).object->PostConstruct();
    } else {
        static_cast<InPlaceHolder<Impl>&>(holder).object.PostConstruct();
    }
}

// The binding recipe for making Impl through a binder. Evaluated at compile
// time where it can be, so that it costs a binding row no function of its own.
template <Creatable Impl>
constexpr Binding::Recipe RecipeFor() {
    Binding::Recipe recipe;
    recipe.type = &typeid(Impl);
    recipe.create = &CreateHeld<Impl>;
    if constexpr (PostConstructible<Impl>) recipe.postConstruct = &PostConstructHeld<Impl>;
    recipe.inPlace = !SharesItself<Impl>;
    return recipe;
}

// The options of one binding that do not depend on its keys.
class BindingOptions {
public:
    BindingOptions(std::shared_ptr<Binding> binding, Binder& home, Binder& shared)
        : binding_(std::move(binding)), home_(&home), shared_(&shared) {}

    // One object, made at the first request; its post-construction step runs then.
    BindingOptions& ToSingleton();
    // Moves the binding into the binder shared by all contexts. A key already
    // bound there throws BindingError, and the binding is then made nowhere.
    BindingOptions& CrossContext();

    Binding& binding() const { return *binding_; }

protected:
    std::shared_ptr<Binding> binding_;
    Binder* home_;
    Binder* shared_;
};

// Options of one binding, as the binding vocabulary names them.
template <class... Keys>
class BindingBuilder : public BindingOptions {
public:
    using BindingOptions::BindingOptions;
    explicit BindingBuilder(BindingOptions options) : BindingOptions(std::move(options)) {}

    // Each request gets a new Impl (one shared Impl with ToSingleton).
    template <class Impl>
        requires Creatable<Impl> && (BindableAs<Impl, Keys> && ...)
    BindingBuilder& To() {
        static constexpr Binding::Recipe recipe = RecipeFor<Impl>();
        binding_->SetImplementation<Impl, Keys...>(recipe);
        return *this;
    }
    // Every request gets this object, unchanged (it is not injected).
    template <class Value>
        requires(BindableAs<Value, Keys> && ...)
    BindingBuilder& ToValue(std::shared_ptr<Value> value) {
        binding_->SetValue<Value, Keys...>(std::move(value));
        return *this;
    }
};

class InjectionBinder {
public:
    explicit InjectionBinder(std::shared_ptr<Binder> crossContext);
    InjectionBinder(const InjectionBinder&) = delete;
    InjectionBinder& operator=(const InjectionBinder&) = delete;

    // A new binding in this context's own binder. Without To/ToValue it hands
    // out the first key's own class (when that class can be made and derives
    // from every key). A key already bound in this binder throws BindingError.
    template <class Key, class... More>
    BindingBuilder<Key, More...> Bind();

    // If `Key` is visible here (own or shared), removes its binding from the
    // shared binder; then binds it anew in this context's own binder. A
    // binding found only in the own binder stays, so binding anew fails there.
    template <class Key>
    BindingBuilder<Key> ReBind();

    // Removes the binding that `Key` resolves to here (own binder first, else
    // the shared one), under all of its keys; false when there is none.
    template <class Key>
    bool Unbind() {
        return Unbind(std::type_index(typeid(Key)));
    }
    bool Unbind(std::type_index key);

    // Whether `Key` resolves here (own or shared binding).
    template <class Key>
    bool HasBinding() const {
        return HasBinding(std::type_index(typeid(Key)));
    }
    bool HasBinding(std::type_index key) const;
    // The binding `key` resolves to here; nullptr when none.
    std::shared_ptr<Binding> FindBinding(std::type_index key) const;

    // The object bound to `Key`; InjectionError naming the key when unbound.
    template <class Key>
    std::shared_ptr<Key> GetInstance() {
        return Resolve(std::type_index(typeid(Key)), true).As<Key>();
    }
    // The object bound to `Key`, or nullptr when unbound.
    template <class Key>
    std::shared_ptr<Key> TryGetInstance() {
        return Resolve(std::type_index(typeid(Key)), false).As<Key>();
    }

    // Injects an existing object from this context and runs its post-construction step.
    template <class T>
    void Inject(T& object) {
        Injector in(*this);
        RunInject(object, in);
        RunPostConstruct(object);
    }

    Binder& OwnBinder() { return own_; }
    Binder& CrossContextBinder() { return *crossContext_; }
    const std::shared_ptr<Binder>& SharedCrossContextBinder() const { return crossContext_; }

private:
    // The compiled cores of Bind and of GetInstance/TryGetInstance.
    // Binds the keys, with the first key's own recipe and the keys' accessors
    // for it (nullptr and none when that class cannot be bound to every key).
    BindingOptions MakeBinding(std::initializer_list<std::type_index> keys, const Binding::Recipe* own,
                               std::initializer_list<Binding::KeyAccess> access);
    // What `key` resolves to here, for As<Key>() of that same key; empty when
    // unbound and not `required`.
    Binding::Provided Resolve(std::type_index key, bool required);

    Binder own_;
    std::shared_ptr<Binder> crossContext_;
};

// ---- templates ----

template <class Key, class... More>
BindingBuilder<Key, More...> InjectionBinder::Bind() {
    if constexpr (Creatable<Key> && (BindableAs<Key, More> && ...)) {
        static constexpr Binding::Recipe own = RecipeFor<Key>();
        return BindingBuilder<Key, More...>(
            MakeBinding({std::type_index(typeid(Key)), std::type_index(typeid(More))...}, &own,
                        {Binding::MadeAccess<Key, Key>(), Binding::MadeAccess<More, Key>()...}));
    } else {
        return BindingBuilder<Key, More...>(
            MakeBinding({std::type_index(typeid(Key)), std::type_index(typeid(More))...}, nullptr, {}));
    }
}

template <class Key>
BindingBuilder<Key> InjectionBinder::ReBind() {
    if (HasBinding<Key>()) crossContext_->Remove(std::type_index(typeid(Key)));
    return Bind<Key>();
}

template <class T>
void Injector::Into(std::shared_ptr<T>& member) {
    if (arguments_) {
        if (const auto* argument = arguments_->Find<std::shared_ptr<T>>()) {
            member = *argument;
            return;
        }
    }
    member = binder_->GetInstance<T>();
}

template <class T>
void Injector::IntoOptional(std::shared_ptr<T>& member) {
    if (arguments_) {
        if (const auto* argument = arguments_->Find<std::shared_ptr<T>>()) {
            member = *argument;
            return;
        }
    }
    member = binder_->TryGetInstance<T>();
}

template <class T>
    requires(!std::is_const_v<T> && !IsSharedPtr<T>::value)
void Injector::Into(T& member) {
    if (arguments_) {
        if (const T* argument = arguments_->Find<T>()) {
            member = *argument;
            return;
        }
    }
    member = *binder_->GetInstance<T>();
}

template <class T>
std::shared_ptr<T> Injector::Get() {
    std::shared_ptr<T> object;
    Into(object);
    return object;
}

}  // namespace ioc
