/*
 * Registers a small family of shapes in a module and checks what the registry can then tell about
 * them: names, kinds, order, bases and interfaces, and how it builds an object from type-erased
 * arguments. A registered type is described by a TypeInfo, whose Construct returns a
 * ReflectedObject that can be viewed as the types its registration declared. The registry is one
 * shared instance, so the fixture resets it around each of its tests and registers the shapes
 * afresh.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

using engine::ReflectedObject;
using engine::TypeInfo;
using engine::TypeKind;
using engine::TypeModule;
using engine::TypeRegistry;

namespace shapes {

class IShape {
public:
    virtual ~IShape() = default;
    virtual std::string Describe() const = 0;
};
class INamedShape : public IShape {
public:
    virtual std::string Label() const = 0;
};
// Not registered in its own right; the registry meets it just as an interface that Square
// declares. The tests rely on that to tell a known interface from a registered type.
class IOther {
public:
    virtual ~IOther() = default;
    virtual int Other() const = 0;
};

// Describe stays pure here, so the class cannot be instantiated and is reported as AbstractClass,
// although it was registered with REGISTER_TYPE like the concrete ones.
class ShapeBase : public INamedShape {
public:
    std::string Label() const override { return "base"; }
};

// Two separate base branches mean that an IOther pointer to a Square differs from its ShapeBase
// pointer, so viewing one object as both needs real casts, not a reinterpreted address.
class Square : public ShapeBase, public IOther {
public:
    Square() = default;
    Square(int side, std::string name) : side_(side), name_(std::move(name)) {}
    std::string Describe() const override { return name_ + ":" + std::to_string(side_); }
    int Other() const override { return side_ * 2; }

private:
    int side_ = 1;
    std::string name_ = "square";
};

// The sole constructor takes a double and is left out of the registration, so the registry knows
// the type but has no way to build it.
class Unmakeable : public IShape {
public:
    explicit Unmakeable(double) {}
    std::string Describe() const override { return "unmakeable"; }
};

template <typename T>
struct Box {};

}  // namespace shapes

namespace {

// The order of these lines is the order Types() must report. IShape is declared for Square nowhere
// directly: it is reached through ShapeBase and INamedShape.
void RegisterShapes(TypeModule& module) {
    REGISTER_INTERFACE(module, shapes::IShape);
    REGISTER_INTERFACE(module, shapes::INamedShape, shapes::IShape);
    REGISTER_TYPE(module, shapes::ShapeBase, shapes::INamedShape);
    REGISTER_TYPE(module, shapes::Square, shapes::IOther).Base<shapes::ShapeBase>().Constructor<int, std::string>();
    REGISTER_TYPE(module, shapes::Unmakeable, shapes::IShape);
}

// Resetting in SetUp as well as TearDown keeps types registered elsewhere in the process from
// changing the counts and orders expected here.
class TypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::ResetForTests();
        registry().RegisterModule("Shapes", RegisterShapes);
    }
    void TearDown() override { TypeRegistry::ResetForTests(); }
    static TypeRegistry& registry() { return TypeRegistry::Instance(); }
};

}  // namespace

TEST(TypeNames, FullAndSimpleNames) {
    EXPECT_EQ(engine::TypeName<shapes::Square>(), "shapes::Square");
    EXPECT_EQ(engine::SimpleTypeName("shapes::Square"), "Square");
    EXPECT_EQ(engine::SimpleTypeName("Square"), "Square");
    // The argument list has to be cut off before looking for the last "::", or the one inside
    // std::vector would be taken and the result would not be "Box".
    EXPECT_EQ(engine::SimpleTypeName(engine::TypeName<shapes::Box<std::vector<int>>>()), "Box");
    EXPECT_EQ(engine::SimpleTypeName("a::Outer::Inner"), "Inner");
}

TEST_F(TypeRegistryTest, ListsTypesInModuleAndRegistrationOrder) {
    registry().RegisterModule("Later", [](TypeModule& module) { module.Type<shapes::Box<int>>(); });
    std::vector<std::string> names;
    for (const TypeInfo* info : registry().Types()) names.push_back(info->Module() + "/" + info->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Shapes/IShape", "Shapes/INamedShape", "Shapes/ShapeBase",
                                               "Shapes/Square", "Shapes/Unmakeable", "Later/Box"}));
    EXPECT_EQ(registry().Modules(), (std::vector<std::string>{"Shapes", "Later"}));
    EXPECT_EQ(registry().FindByFullName("shapes::Square"), registry().Find<shapes::Square>());
    // Being named as an interface of Square does not create an entry, so the lookup gives null.
    EXPECT_EQ(registry().Find<shapes::IOther>(), nullptr);
    EXPECT_EQ(registry().Find<shapes::IShape>()->Kind(), TypeKind::Interface);
    EXPECT_EQ(registry().Find<shapes::ShapeBase>()->Kind(), TypeKind::AbstractClass);
    EXPECT_EQ(registry().Find<shapes::Square>()->Kind(), TypeKind::Class);
}

// A module is taken whole or not at all: Box<char> is registered first and is valid, yet the
// duplicate Square after it undoes both it and the module name.
TEST_F(TypeRegistryTest, RegisteringAModuleAgainIsANoOpAndATypeTwiceFailsWholly) {
    int calls = 0;
    EXPECT_FALSE(registry().RegisterModule("Shapes", [&calls](TypeModule&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(registry().RegisterModule("Again",
                                           [](TypeModule& module) {
                                               module.Type<shapes::Box<char>>();
                                               module.Type<shapes::Square>();
                                           }),
                 std::logic_error);
    EXPECT_FALSE(registry().HasModule("Again"));
    EXPECT_EQ(registry().Find<shapes::Box<char>>(), nullptr);
    EXPECT_EQ(registry().Types().size(), 5u);
}

TEST_F(TypeRegistryTest, ConstructsWithTheConstructorMatchingTheArgumentTypes) {
    const TypeInfo& square = *registry().Find<shapes::Square>();
    // Arguments are matched by the exact type held in each std::any, hence the explicit
    // std::string: a bare literal would be held as const char*.
    ReflectedObject made = square.Construct({std::any(4), std::any(std::string("tile"))});
    ASSERT_TRUE(made);
    EXPECT_EQ(made.type(), &square);
    EXPECT_EQ(made.As<shapes::IShape>()->Describe(), "tile:4");
    EXPECT_EQ(made.As<shapes::IOther>()->Other(), 8);
    EXPECT_EQ(made.As<shapes::ShapeBase>()->Label(), "base");
    EXPECT_EQ(made.As<shapes::Square>()->Describe(), "tile:4");
    // The parameterless constructor works without being listed in the registration, and the result
    // shows the member defaults, "square" and 1.
    EXPECT_EQ(square.Construct({}).As<shapes::INamedShape>()->Describe(), "square:1");
    // No constructor with these types: nothing is made.
    EXPECT_FALSE(square.Construct({std::any(4L), std::any(std::string("x"))}));
    // The types must also stand in the declared order; string then int does not match int then
    // string.
    EXPECT_FALSE(square.Construct({std::any(std::string("x")), std::any(4)}));
    // An empty std::any has no type to match, which is treated as a caller's error and throws,
    // unlike a plain mismatch.
    EXPECT_THROW(square.Construct({std::any(), std::any(1)}), std::invalid_argument);
    // Types without a public parameterless constructor, and abstract ones, get none.
    EXPECT_FALSE(registry().Find<shapes::Unmakeable>()->Construct({}));
    EXPECT_FALSE(registry().Find<shapes::ShapeBase>()->Construct({}));
    EXPECT_TRUE(registry().Find<shapes::Unmakeable>()->Constructors().empty());
}

TEST_F(TypeRegistryTest, ViewsOnlyAsDeclaredTypes) {
    // Wrapping an existing object needs no registered constructor, so even this type can be viewed
    // through the registry.
    ReflectedObject unmakeable(std::make_shared<shapes::Unmakeable>(1.0), registry().Find<shapes::Unmakeable>());
    EXPECT_NE(unmakeable.As<shapes::IShape>(), nullptr);
    EXPECT_EQ(unmakeable.As<shapes::INamedShape>(), nullptr);
    EXPECT_EQ(unmakeable.As<shapes::IOther>(), nullptr);
    EXPECT_EQ(ReflectedObject().As<shapes::IShape>(), nullptr);
}

TEST_F(TypeRegistryTest, RelationsFollowRegisteredBasesAndInterfaces) {
    const TypeInfo& square = *registry().Find<shapes::Square>();
    EXPECT_TRUE(registry().DerivesFrom(square, typeid(shapes::ShapeBase)));
    // A type does not derive from itself, and interfaces are not counted as bases: they are
    // answered by InterfacesOf.
    EXPECT_FALSE(registry().DerivesFrom(square, typeid(shapes::Square)));
    EXPECT_FALSE(registry().DerivesFrom(square, typeid(shapes::IShape)));
    const auto interfaces = registry().InterfacesOf(square);
    // Square's own interface comes first, then the one of its base class, then the one that
    // interface extends.
    EXPECT_EQ(interfaces, (std::vector<std::type_index>{typeid(shapes::IOther), typeid(shapes::INamedShape),
                                                        typeid(shapes::IShape)}));
    EXPECT_TRUE(registry().IsInterface(typeid(shapes::IOther)));  // declared by Square
    EXPECT_TRUE(registry().IsInterface(typeid(shapes::IShape)));
    EXPECT_FALSE(registry().IsInterface(typeid(shapes::ShapeBase)));
    EXPECT_FALSE(registry().IsInterface(typeid(int)));
    EXPECT_EQ(registry().SimpleNameOf(typeid(shapes::IOther)), "IOther");
}
