/*
 * Checks how the injection binder resolves a key to an object, who owns that object and which
 * context's bindings take part. Each test binds keys through the fluent builder in one of two
 * contexts, requests instances from either, and compares pointers, names and creation counts. A
 * context looks in its own binder first and then in the binder it shares with the other, which is
 * what CrossContext moves a binding into. The types being created report to counters that are
 * bound as shared values, so making them depends on the bindings from SetUp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IocTestTypes.h"
#include "platform/ioc/Context.h"

namespace {

using namespace ioc_test;
using ioc::BindingError;
using ioc::Context;
using ioc::InjectionError;

// Turns the question whether To<Impl> compiles into a bool, so that refused implementations can be
// tested without breaking the build.
template <class Builder, class Impl>
concept CanBindTo = requires(Builder builder) { builder.template To<Impl>(); };
static_assert(CanBindTo<ioc::BindingBuilder<IStore>, Store>);
static_assert(CanBindTo<ioc::BindingBuilder<IStore, Store>, Store>);
static_assert(!CanBindTo<ioc::BindingBuilder<IStore>, DepA>, "To<Impl> needs Impl derived from every key");
// OtherStore derives from IStore but not from Store, and with two keys it has to satisfy both.
static_assert(!CanBindTo<ioc::BindingBuilder<IStore, Store>, OtherStore>);

// Two contexts, root first, with the counters bound as shared values.
class Injection : public IocTest {
protected:
    // main is made first so that it becomes the root. The counters are bound across contexts
    // because Store and Service ask for them in whichever context creates them.
    void SetUp() override {
        IocTest::SetUp();
        main = std::make_unique<Context>();
        game = std::make_unique<Context>();
        main->injectionBinder().Bind<StoreCounters>().ToValue(storeCounters).CrossContext();
        main->injectionBinder().Bind<ServiceCounters>().ToValue(serviceCounters).CrossContext();
    }
    ioc::InjectionBinder& Main() { return main->injectionBinder(); }
    ioc::InjectionBinder& Game() { return game->injectionBinder(); }

    std::shared_ptr<StoreCounters> storeCounters = std::make_shared<StoreCounters>();
    std::shared_ptr<ServiceCounters> serviceCounters = std::make_shared<ServiceCounters>();
    std::unique_ptr<Context> main;
    std::unique_ptr<Context> game;
};

TEST_F(Injection, FirstContextIsTheRootAndLaterOnesShareItsBinder) {
    EXPECT_EQ(Context::FirstContext(), main.get());
    EXPECT_TRUE(main->IsFirstContext());
    EXPECT_FALSE(game->IsFirstContext());
    EXPECT_EQ(&Main().CrossContextBinder(), &Game().CrossContextBinder());
    // The later context goes first, to show that its end leaves the root in place. Only the end of
    // the root clears FirstContext.
    game.reset();
    EXPECT_EQ(Context::FirstContext(), main.get());
    main.reset();
    EXPECT_EQ(Context::FirstContext(), nullptr);
}

TEST_F(Injection, ImplementationGivesAFreshInjectedInstancePerRequest) {
    Main().Bind<IDep>().To<DepA>();
    Main().Bind<Service>();  // its own class, a new one per request
    auto first = Main().GetInstance<Service>();
    auto second = Main().GetInstance<Service>();
    EXPECT_NE(first, second);
    // Service raises this count in Inject, not in a constructor, so it stands for the number of
    // injected instances.
    EXPECT_EQ(serviceCounters->constructed, 2);
    EXPECT_EQ(serviceCounters->postConstructed, 2);
    EXPECT_TRUE(first->depSetAtPostConstruct) << "members are injected before the post-construction step";
    EXPECT_NE(first->dep, second->dep) << "IDep is an implementation binding too";
}

TEST_F(Injection, SingletonIsMadeAtTheFirstRequestAndPostConstructedOnce) {
    Main().Bind<IStore>().To<Store>().ToSingleton();
    EXPECT_EQ(storeCounters->constructed, 0) << "making a binding creates nothing";
    auto first = Main().GetInstance<IStore>();
    auto second = Main().GetInstance<IStore>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Name(), "Store");
    EXPECT_EQ(storeCounters->constructed, 1);
    EXPECT_EQ(storeCounters->postConstructed, 1);
}

TEST_F(Injection, SeveralKeysReachOneSingleton) {
    Main().Bind<IStore, Store>().To<Store>().ToSingleton().CrossContext();
    auto byInterface = Game().GetInstance<IStore>();
    auto byClass = Main().GetInstance<Store>();
    // The two pointers differ in type, so the class pointer is converted to the interface before
    // the addresses are compared.
    EXPECT_EQ(byInterface.get(), static_cast<IStore*>(byClass.get()));
    EXPECT_EQ(storeCounters->constructed, 1);
    EXPECT_EQ(storeCounters->postConstructed, 1);
}

TEST_F(Injection, CrossContextSingletonIsOneObjectInBothContextsAndLocalOnesAreNot) {
    Main().Bind<IStore>().To<Store>().ToSingleton().CrossContext();
    EXPECT_EQ(Main().GetInstance<IStore>(), Game().GetInstance<IStore>());

    // A local binding is seen by its own context only...
    Main().Bind<IDep>().To<DepA>().ToSingleton();
    EXPECT_TRUE(Main().HasBinding<IDep>());
    EXPECT_FALSE(Game().HasBinding<IDep>());
    EXPECT_THROW(Game().GetInstance<IDep>(), InjectionError);

    // ...and hides a shared binding of the same key there.
    Game().Bind<IDep>().To<DepB>().ToSingleton().CrossContext();
    EXPECT_EQ(Main().GetInstance<IDep>()->Name(), "A");
    EXPECT_EQ(Game().GetInstance<IDep>()->Name(), "B");
}

TEST_F(Injection, WhatARequestCreatesIsInjectedByTheRequestingContext) {
    Main().Bind<IDep>().To<DepA>();
    Game().Bind<IDep>().To<DepB>();
    Main().Bind<Service>().CrossContext();  // a new one per request, seen by both
    // Service is bound once, but each request makes a new one and fills it from the asking
    // context: DepA for main, DepB for game.
    EXPECT_EQ(Main().GetInstance<Service>()->dep->Name(), "A");
    EXPECT_EQ(Game().GetInstance<Service>()->dep->Name(), "B");

    // A shared singleton is injected by the context that first asks for it.
    Game().Unbind<Service>();
    Main().Bind<Service>().ToSingleton().CrossContext();
    auto fromGame = Game().GetInstance<Service>();
    EXPECT_EQ(fromGame->dep->Name(), "B");
    // main gets the object game caused to be made, with DepB inside, although main itself binds
    // IDep to DepA.
    EXPECT_EQ(Main().GetInstance<Service>(), fromGame);
}

TEST_F(Injection, ValueIsHandedOutUnchanged) {
    auto value = std::make_shared<Service>();  // has Inject, but a value is never injected
    Main().Bind<Service>().ToValue(value).CrossContext();
    EXPECT_EQ(Game().GetInstance<Service>(), value);
    EXPECT_EQ(value->dep, nullptr);
    // The count would be 1 if the binder had run Inject on the value.
    EXPECT_EQ(serviceCounters->constructed, 0);

    // A null value is refused when it is bound, not later when it is requested.
    EXPECT_THROW(Main().Bind<IDep>().ToValue(std::shared_ptr<DepA>()), BindingError);
    auto integer = std::make_shared<int>(5);
    // A key need not be a class: a plain int can be bound as a value.
    Main().Bind<int>().ToValue(integer);
    EXPECT_EQ(*Main().GetInstance<int>(), 5);
}

TEST_F(Injection, BindingAKeyTwiceInOneBinderIsAnError) {
    Main().Bind<IStore>().To<Store>();
    try {
        Main().Bind<IStore>().To<OtherStore>();
        FAIL() << "a second binding of the key in one binder must be refused";
    } catch (const BindingError& e) {
        EXPECT_NE(std::string(e.what()).find("ioc_test::IStore"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Main().GetInstance<IStore>()->Name(), "Store") << "the first binding is untouched";

    // Several keys: one of them taken refuses the whole binding.
    EXPECT_THROW((Main().Bind<Store, IStore>()), BindingError);
    EXPECT_FALSE(Main().HasBinding<Store>());

    // The same key in another binder is fine.
    Game().Bind<IStore>().To<OtherStore>();
    EXPECT_EQ(Game().GetInstance<IStore>()->Name(), "OtherStore");
}

TEST_F(Injection, CrossContextIntoATakenSharedKeyLeavesNoBinding) {
    Main().Bind<IStore>().To<Store>().CrossContext();
    // Bind and To succeed in game's own binder, and the error comes when CrossContext finds the
    // key taken in the shared one. The new binding is then in neither binder, so game sees main's
    // Store again.
    EXPECT_THROW(Game().Bind<IStore>().To<OtherStore>().CrossContext(), BindingError);
    EXPECT_FALSE(Game().OwnBinder().Has<IStore>());
    EXPECT_EQ(Game().GetInstance<IStore>()->Name(), "Store");
}

TEST_F(Injection, MissingRequiredBindingNamesTheKeyAndOptionalOnesStayEmpty) {
    // Returns the text of the InjectionError, or "no error" when the request succeeds. Exceptions
    // of other types pass through and fail the test.
    auto messageOf = [](auto&& request) {
        try {
            request();
        } catch (const InjectionError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf([&] { Main().GetInstance<IMissing>(); }), "no binding for ioc_test::IMissing");
    Main().Bind<NeedsMissing>();
    // The message names the dependency that could not be found, not the class that asked for it.
    EXPECT_EQ(messageOf([&] { Main().GetInstance<NeedsMissing>(); }), "no binding for ioc_test::IMissing");
    EXPECT_EQ(Main().TryGetInstance<IMissing>(), nullptr);

    Main().Bind<IDep>().To<DepA>();
    Main().Bind<OptionalUser>();
    auto user = Main().GetInstance<OptionalUser>();
    EXPECT_EQ(user->missing, nullptr);
    ASSERT_NE(user->dep, nullptr);
    EXPECT_EQ(user->dep->Name(), "A");

    Main().Bind<IStore>();  // an interface with no implementation given
    // Making such a binding is allowed, and only a request for the interface fails.
    EXPECT_NE(messageOf([&] { Main().GetInstance<IStore>(); }).find("nothing to hand out"), std::string::npos);
}

TEST_F(Injection, UnbindRemovesTheVisibleBindingUnderAllItsKeys) {
    Main().Bind<IStore, Store>().To<Store>().ToSingleton().CrossContext();
    Game().Bind<IDep>().To<DepB>();
    Main().Bind<IDep>().To<DepA>().CrossContext();

    EXPECT_TRUE(Game().Unbind<IDep>()) << "the game context's own binding goes first";
    EXPECT_EQ(Game().GetInstance<IDep>()->Name(), "A");
    // With game's own binding gone, the same call now reaches the shared one, which is why main
    // loses IDep as well.
    EXPECT_TRUE(Game().Unbind<IDep>());
    EXPECT_FALSE(Main().HasBinding<IDep>());
    EXPECT_FALSE(Game().Unbind<IDep>());

    EXPECT_TRUE(Main().Unbind<Store>());
    EXPECT_FALSE(Main().HasBinding<IStore>()) << "one binding, removed under both keys";
    // The count goes by the fixture's StoreCounters and ServiceCounters, so it shows that the
    // IStore, Store and IDep entries have all left the shared binder.
    EXPECT_EQ(Main().CrossContextBinder().Count(), 2u) << "only the two counter values remain";
}

TEST_F(Injection, ReBindReplacesTheSharedBinding) {
    Main().Bind<IStore>().To<Store>().ToSingleton().CrossContext();
    // Holding the old object keeps its address in use, so the later comparison cannot meet a new
    // object at the same place.
    auto before = Main().GetInstance<IStore>();

    Game().ReBind<IStore>().To<OtherStore>().ToSingleton().CrossContext();
    auto after = Main().GetInstance<IStore>();
    EXPECT_EQ(after->Name(), "OtherStore");
    EXPECT_NE(before, after);
    EXPECT_EQ(Game().GetInstance<IStore>(), after) << "one shared binding remains, the new one";

    // Nothing bound yet: ReBind simply binds.
    Game().ReBind<IDep>().To<DepB>().ToSingleton().CrossContext();
    EXPECT_EQ(Main().GetInstance<IDep>()->Name(), "B");

    // Bound only in the own binder: that binding stays, so binding anew is refused.
    Main().Bind<Service>();
    // ReBind clears the key in the shared binder only. The binding in main's own binder remains
    // and makes the new one a duplicate.
    EXPECT_THROW(Main().ReBind<Service>(), BindingError);
    EXPECT_TRUE(Main().OwnBinder().Has<Service>());
}

TEST_F(Injection, OptionsCannotChangeOnceTheBindingHandedOutObjects) {
    auto builder = Main().Bind<IStore>().To<Store>();
    Main().GetInstance<IStore>();
    // The request above fixed the binding, so a builder kept from before can no longer change its
    // lifetime or its implementation.
    EXPECT_THROW(builder.ToSingleton(), BindingError);
    EXPECT_THROW(builder.To<OtherStore>(), BindingError);
    EXPECT_EQ(Main().GetInstance<IStore>()->Name(), "Store");
}

// Shares itself from its injection on, as services that listen with weak_from_this do.
class SelfSharing : public std::enable_shared_from_this<SelfSharing> {
public:
    SelfSharing() = default;
    // weak_from_this is expired until a shared_ptr owns the object, so this records whether
    // ownership began before injection.
    void Inject(ioc::Injector&) { sharedAtInject = !weak_from_this().expired(); }
    void PostConstruct() { sharedAtPostConstruct = !weak_from_this().expired(); }
    bool sharedAtInject = false;
    bool sharedAtPostConstruct = false;
};

// Two pointers share an owner when neither is ordered before the other by owner_before. This
// compares ownership instead of addresses, so it works across different pointer types and for weak
// pointers.
template <class A, class B>
bool SameOwner(const A& a, const B& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

TEST_F(Injection, HandedOutPointersShareTheOneObjectsOwnership) {
    // A made singleton: each key's pointer shares one owner, which outlives the binding.
    Main().Bind<IStore, Store>().To<Store>().ToSingleton();
    auto byInterface = Main().GetInstance<IStore>();
    // Kept weak on purpose, so that byInterface is the only strong pointer the test holds.
    std::weak_ptr<Store> watch = Main().GetInstance<Store>();
    EXPECT_TRUE(SameOwner(byInterface, watch));
    // Removing the binding under one key drops the binder's hold on the singleton for both keys.
    ASSERT_TRUE(Main().Unbind<IStore>());
    EXPECT_FALSE(watch.expired()) << "a handed-out pointer keeps the object";
    byInterface.reset();
    EXPECT_TRUE(watch.expired()) << "nothing keeps it once its binding and pointers are gone";

    // A value keeps the owner it was given with.
    auto value = std::make_shared<DepA>();
    Main().Bind<IDep, DepA>().ToValue(value);
    auto dep = Main().GetInstance<IDep>();
    EXPECT_EQ(dep.get(), static_cast<IDep*>(value.get()));
    EXPECT_TRUE(SameOwner(dep, value));
    EXPECT_TRUE(SameOwner(Main().GetInstance<DepA>(), value));

    // A class that shares itself is owned by its own pointer before its injection.
    Main().Bind<SelfSharing>().ToSingleton();
    auto self = Main().GetInstance<SelfSharing>();
    EXPECT_TRUE(self->sharedAtInject);
    EXPECT_TRUE(self->sharedAtPostConstruct);
    EXPECT_EQ(self->shared_from_this(), self);
    EXPECT_TRUE(SameOwner(self->shared_from_this(), self));
}

TEST_F(Injection, ARecipeForAnotherClassIsRefused) {
    ioc::Binding binding({typeid(IStore)});
    // The target is declared as Store while the recipe builds OtherStore. The builder's
    // compile-time check is not involved here, so the binding itself has to refuse the mismatch
    // and stay without a target.
    EXPECT_THROW((binding.SetImplementation<Store, IStore>(ioc::RecipeFor<OtherStore>())), BindingError);
    EXPECT_FALSE(binding.HasTarget());
}

// Egg and Chicken inject each other, so creating either one leads back to itself.
class Chicken;
class Egg {
public:
    void Inject(ioc::Injector& in) { in.Into(chicken); }
    std::shared_ptr<Chicken> chicken;
};
class Chicken {
public:
    void Inject(ioc::Injector& in) { in.Into(egg); }
    std::shared_ptr<Egg> egg;
};

TEST_F(Injection, CircularDependencyIsReportedNotRecursedForever) {
    Main().Bind<Egg>().ToSingleton();
    Main().Bind<Chicken>();
    try {
        // Egg needs a Chicken, and that Chicken needs the Egg whose creation has not finished yet.
        Main().GetInstance<Egg>();
        FAIL() << "expected a circular dependency error";
    } catch (const InjectionError& e) {
        EXPECT_NE(std::string(e.what()).find("circular dependency"), std::string::npos) << e.what();
    }
    // The failed creation left nothing behind: with the cycle broken it works.
    Main().Unbind<Chicken>();
    Main().Bind<Chicken>().ToValue(std::make_shared<Chicken>());
    EXPECT_NE(Main().GetInstance<Egg>()->chicken, nullptr);
}

class FailsOnce {
public:
    void Inject(ioc::Injector& in) { in.Into(counters); }
    void PostConstruct() {
        // The count lives in the shared counters because the object itself is thrown away with the
        // failure. It reaches 1 on the first attempt, which throws, and 2 on the second, which
        // passes.
        if (++counters->postConstructed == 1) throw std::runtime_error("not ready");
    }
    std::shared_ptr<ServiceCounters> counters;
};

TEST_F(Injection, SingletonWhosePostConstructThrowsIsNotKept) {
    Main().Bind<FailsOnce>().ToSingleton();
    EXPECT_THROW(Main().GetInstance<FailsOnce>(), std::runtime_error);
    auto second = Main().GetInstance<FailsOnce>();
    EXPECT_EQ(Main().GetInstance<FailsOnce>(), second);
    // Two runs for three requests: the failed one and the one that was kept, which the third
    // request returned without another run.
    EXPECT_EQ(serviceCounters->postConstructed, 2);
}

TEST_F(Injection, InjectorInjectsExistingObjectsAndStopsWithItsContext) {
    Main().Bind<ioc::IInjector>().ToValue(main->injector()).CrossContext();
    Game().Bind<IDep>().To<DepB>();
    auto injector = Game().GetInstance<ioc::IInjector>();
    EXPECT_EQ(injector, main->injector()) << "the value bound is the main context's injector";

    // Lives on the stack, as Inject fills an object that the binder neither made nor owns.
    Service existing;
    EXPECT_THROW(injector->Inject(existing), InjectionError)
        << "the main context's injector does not see the game's local IDep";
    Main().Bind<IDep>().To<DepA>();
    // The failed attempt stopped at the missing IDep and never reached the post-construction step,
    // so this call brings the count to 1.
    injector->Inject(existing);
    EXPECT_EQ(existing.dep->Name(), "A");
    EXPECT_EQ(serviceCounters->postConstructed, 1) << "Inject of an existing object runs its post-construction step";
    EXPECT_NE(injector->GetInstance<IDep>(), nullptr);

    // A pointer to the injector does not keep its context alive, so it stays usable as an object
    // but can no longer resolve anything.
    std::shared_ptr<ioc::IInjector> kept = main->injector();
    game.reset();
    main.reset();
    EXPECT_FALSE(kept->IsValid());
    EXPECT_THROW(kept->GetInstance<IDep>(), InjectionError);
}

}  // namespace
