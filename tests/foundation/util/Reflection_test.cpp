/*
 * Checks how types are found by simple name and how objects are made through an interface. Two
 * modules, A and B, are registered afresh before each test, with names that clash on purpose, so
 * that registration order decides the results. ReflectionUtils looks up names across modules,
 * while ReflectiveFactory collects the implementors of one interface and tries their constructors
 * against the given arguments. The registry, the factory's cached implementors and the
 * construction counter are shared state, which the fixture resets.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/util/ReflectionUtils.h"
#include "foundation/util/ReflectiveFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"

using namespace Zintar;
using engine::TypeInfo;
using engine::TypeModule;
using engine::TypeRegistry;

namespace {
// Raised by the constructors of a::ProviderA, a::Unmakeable and b::Other only. It lets a test tell
// an object that was made and then rejected from one that was never made.
int constructions = 0;
}

namespace a {
class IProvider {
public:
    virtual ~IProvider() = default;
    virtual std::string Id() const = 0;
};
// An interface in its own right that still counts as an implementor of its parent, though it can
// never be instantiated.
class IExtended : public IProvider {};
// Leaves Id unimplemented and so stays abstract: the factory lists it but has to step over it when
// making an object.
class AbstractProvider : public IProvider {};
// The number in Id shows which constructor ran: "a::ProviderA0" for the parameterless one,
// "a::ProviderA5" for an int argument of 5.
class ProviderA : public IProvider {
public:
    ProviderA() { ++constructions; }
    explicit ProviderA(int n) : n_(n) { ++constructions; }
    std::string Id() const override { return "a::ProviderA" + std::to_string(n_); }

private:
    int n_ = 0;
};
// Has no parameterless constructor, so it can be made only when a string is supplied.
class Unmakeable : public IProvider {
public:
    explicit Unmakeable(std::string text) : text_(std::move(text)) { ++constructions; }
    std::string Id() const override { return "a::Unmakeable:" + text_; }

private:
    std::string text_;
};
// Takes a double, which no other provider here accepts, so a test can reach this failing
// constructor without another type being made first.
class Throwing : public IProvider {
public:
    explicit Throwing(double) { throw std::runtime_error("constructor failed"); }
    std::string Id() const override { return "throwing"; }
};
class Base {
public:
    virtual ~Base() = default;
};
class Child : public Base {};
namespace x {
// Needs an int, unlike the two other classes named Dup. Being registered first in its module, it
// hides a::y::Dup from lookups by name.
class Dup {
public:
    explicit Dup(int) {}
};
}  // namespace x
namespace y {
class Dup {};
}  // namespace y
// Deliberately left out of both register functions, so the factory can only come across it as a
// component in the scene.
class LiveProvider : public engine::Component, public IProvider {
public:
    std::string Id() const override { return "live"; }
};
}  // namespace a

namespace b {
class IProvider {
public:
    virtual ~IProvider() = default;
};
// Shares its simple name with a::ProviderA and implements the same interface, but accepts only a
// string.
class ProviderA : public a::IProvider {
public:
    explicit ProviderA(std::string) {}
    std::string Id() const override { return "b::ProviderA"; }
};
// Implements another interface that has the same simple name.
class Other : public IProvider {
public:
    Other() { ++constructions; }
};
// Has no base class, so a search for "Child" restricted to subclasses of a::Base must leave it
// out.
class Child {};
class Dup {};
}  // namespace b

namespace c {
class Late : public a::IProvider {
public:
    std::string Id() const override { return "late"; }
};
}  // namespace c

namespace {

// The order of these lines is the order in which lookups and implementor lists return the types,
// and the tests rely on it. Only constructors with parameters are listed: a::ProviderA can be made
// without arguments although just its int constructor is named.
void RegisterA(TypeModule& module) {
    REGISTER_INTERFACE(module, a::IProvider);
    REGISTER_INTERFACE(module, a::IExtended, a::IProvider);
    REGISTER_TYPE(module, a::AbstractProvider, a::IProvider);
    REGISTER_TYPE(module, a::ProviderA, a::IProvider).Constructor<int>();
    REGISTER_TYPE(module, a::Unmakeable, a::IProvider).Constructor<std::string>();
    REGISTER_TYPE(module, a::Throwing, a::IProvider).Constructor<double>();
    REGISTER_TYPE(module, a::Base);
    // A base class is declared through Base, whereas interfaces are passed to the macro. Searches
    // restricted by base class consider only the former.
    REGISTER_TYPE(module, a::Child).Base<a::Base>();
    REGISTER_TYPE(module, a::x::Dup).Constructor<int>();
    REGISTER_TYPE(module, a::y::Dup);
}

void RegisterB(TypeModule& module) {
    REGISTER_INTERFACE(module, b::IProvider);
    REGISTER_TYPE(module, b::ProviderA, a::IProvider).Constructor<std::string>();
    REGISTER_TYPE(module, b::Other, b::IProvider);
    REGISTER_TYPE(module, b::Child);
    REGISTER_TYPE(module, b::Dup);
}

std::vector<std::string> FullNames(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> names;
    for (const TypeInfo* type : types) names.push_back(type->FullName());
    return names;
}

class ReflectionTest : public ::testing::Test {
protected:
    // The factory's cache outlives a single test, so it is cleared along with the registry before
    // the modules are registered again. Otherwise the implementors found by an earlier test would
    // be reused.
    void SetUp() override {
        TypeRegistry::ResetForTests();
        ReflectiveFactoryCache::ResetForTests();
        TypeRegistry::Instance().RegisterModule("A", RegisterA);
        TypeRegistry::Instance().RegisterModule("B", RegisterB);
        constructions = 0;
    }
    // The engine is reset too, because a test may leave a scene object behind that a later
    // FindProvider could pick up.
    void TearDown() override {
        engine::Engine::ResetForTests();
        ReflectiveFactoryCache::ResetForTests();
        TypeRegistry::ResetForTests();
    }
};

using Factory = ReflectiveFactory<a::IProvider>;

}  // namespace

// Each module contributes at most one type per name, in module order. For "Dup" that is a::x::Dup
// from A, never a::y::Dup, followed by b::Dup.
TEST_F(ReflectionTest, FindTypesTakesTheFirstOfEachModule) {
    EXPECT_EQ(FullNames(ReflectionUtils::FindTypes("ProviderA")),
              (std::vector<std::string>{"a::ProviderA", "b::ProviderA"}));
    EXPECT_EQ(FullNames(ReflectionUtils::FindTypes("Dup")), (std::vector<std::string>{"a::x::Dup", "b::Dup"}));
    EXPECT_TRUE(ReflectionUtils::FindTypes("Missing").empty());
    // Only strict subclasses by declared base class count.
    EXPECT_EQ(FullNames(ReflectionUtils::FindTypes("Child", typeid(a::Base))), std::vector<std::string>{"a::Child"});
    // A type is not its own subclass, and in the next line an implemented interface does not count
    // as a base class.
    EXPECT_TRUE(ReflectionUtils::FindTypes("Base", typeid(a::Base)).empty());
    EXPECT_TRUE(ReflectionUtils::FindTypes("ProviderA", typeid(a::IProvider)).empty());
}

TEST_F(ReflectionTest, CreateSkipsAModuleWhoseFirstTypeOfTheNameHasNoParameterlessConstructor) {
    // a::x::Dup is module A's first "Dup" and needs an int: module B's Dup is made.
    const engine::ReflectedObject dup = ReflectionUtils::Create("Dup");
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup.type()->FullName(), "b::Dup");
    EXPECT_EQ(ReflectionUtils::Create("ProviderA").As<a::IProvider>()->Id(), "a::ProviderA0");
    // Three ways to get an empty result without an exception: no parameterless constructor, an
    // interface, and an unknown name.
    EXPECT_FALSE(ReflectionUtils::Create("Unmakeable"));
    EXPECT_FALSE(ReflectionUtils::Create("IProvider"));
    EXPECT_FALSE(ReflectionUtils::Create("Nothing"));
}

// Five types come from module A and two from B. b::Other is included because its own interface is
// also called IProvider, and the two types that cannot be instantiated are listed as well.
TEST_F(ReflectionTest, ImplementorsMatchInterfacesBySimpleNameInRegistryOrder) {
    EXPECT_EQ(FullNames(Factory::Implementors()),
              (std::vector<std::string>{"a::IExtended", "a::AbstractProvider", "a::ProviderA", "a::Unmakeable",
                                        "a::Throwing", "b::ProviderA", "b::Other"}));
    // Kept for the process: a module registered later is not seen.
    TypeRegistry::Instance().RegisterModule("C", [](TypeModule& module) {
        REGISTER_TYPE(module, c::Late, a::IProvider);
    });
    EXPECT_EQ(Factory::Implementors().size(), 7u);
}

// The second attempt makes sure that a first failure leaves nothing cached that would let a later
// call succeed.
TEST_F(ReflectionTest, ANonInterfaceFailsOnEveryUse) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ReflectiveFactory<a::ProviderA>::Implementors();
            FAIL() << "expected invalid_argument";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "GetImplementros() only works on interfaces!");
        }
    }
    EXPECT_THROW(ReflectiveFactory<a::Base>::CreateProvider(ReflectiveFactory<a::Base>::Parameters{}),
                 std::invalid_argument);
}

TEST_F(ReflectionTest, CreateProviderByNameTriesOnlyTheFirstImplementorOfThatName) {
    EXPECT_EQ(Factory::CreateProvider("ProviderA", {})->Id(), "a::ProviderA0");
    EXPECT_EQ(Factory::CreateProvider("ProviderA", {std::any(5)})->Id(), "a::ProviderA5");
    // b::ProviderA would take a string, but a::ProviderA comes first and does not.
    EXPECT_EQ(Factory::CreateProvider("ProviderA", {std::any(std::string("s"))}), nullptr);
    // Starts the count again after the providers made above, so that 0 proves an unknown name
    // constructs nothing.
    constructions = 0;
    EXPECT_EQ(Factory::CreateProvider("Nobody", {}), nullptr);
    EXPECT_EQ(constructions, 0);
}

TEST_F(ReflectionTest, CreateProviderWalksImplementorsUntilOneIsMade) {
    // The first two implementors cannot be instantiated, so the walk settles on a::ProviderA with
    // its parameterless constructor.
    EXPECT_EQ(Factory::CreateProvider(Factory::Parameters{})->Id(), "a::ProviderA0");
    // a::ProviderA does not take a string, so the walk goes on to a::Unmakeable, which comes
    // before b::ProviderA.
    EXPECT_EQ(Factory::CreateProvider({std::any(std::string("hi"))})->Id(), "a::Unmakeable:hi");
    // No constructor takes two ints, which gives null. An empty argument is treated differently:
    // it has no type to match and is refused with an exception.
    EXPECT_EQ(Factory::CreateProvider({std::any(1), std::any(2)}), nullptr);
    EXPECT_THROW(Factory::CreateProvider({std::any()}), std::invalid_argument);
}

// Matching by simple name lets b::Other through although it does not derive from a::IProvider.
// Only the finished object reveals that, so the constructor runs once before null is returned.
TEST_F(ReflectionTest, AnObjectThatIsNotTheInterfaceIsNotHandedOut) {
    const TypeInfo& other = *TypeRegistry::Instance().Find<b::Other>();
    EXPECT_EQ(Factory::CreateProvider(other, {}), nullptr);
    EXPECT_EQ(constructions, 1);  // made, then found not to be one
}

// A constructor that does not match is skipped, but one that matches and throws ends the call,
// both for a chosen type and during the walk. The last call shows that nothing is left broken
// afterwards.
TEST_F(ReflectionTest, AThrowingConstructorPropagatesAndTheFactoryStaysUsable) {
    const TypeInfo& throwing = *TypeRegistry::Instance().Find<a::Throwing>();
    EXPECT_THROW(Factory::CreateProvider(throwing, {std::any(1.0)}), std::runtime_error);
    EXPECT_THROW(Factory::CreateProvider({std::any(1.0)}), std::runtime_error);
    EXPECT_NE(Factory::CreateProvider(Factory::Parameters{}), nullptr);
}

// Without a live component the factory makes a new provider. Once one is in the scene it is
// returned instead, and deactivating its holder brings back the fallback.
TEST_F(ReflectionTest, FindProviderPrefersALiveSceneObject) {
    EXPECT_EQ(Factory::FindProvider()->Id(), "a::ProviderA0");
    engine::SceneObject* holder = engine::SceneObject::Create("holder");
    holder->AddComponent<a::LiveProvider>();
    EXPECT_EQ(Factory::FindProvider()->Id(), "live");
    holder->SetActive(false);
    EXPECT_EQ(Factory::FindProvider()->Id(), "a::ProviderA0");
}
