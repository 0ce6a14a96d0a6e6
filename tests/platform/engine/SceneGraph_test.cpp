/*
 * Checks the scene graph: transform hierarchy and rotation, activity and persistence, component
 * lookups, references that notice destruction, and messages sent by method name. Each test builds
 * a small tree with SceneObject::Create, attaches components, and reads the result back through
 * the public calls. Roots and scene-wide searches are shared engine state, and some tests count
 * them exactly, so they need a scene holding only their own objects. Small greeter and listener
 * components supply the types and the message tables that lookups and messages work on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/engine/Debug.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Compares each axis with an absolute tolerance, because rotations in float arithmetic rarely land
// exactly on the round expected values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Deliberately not a Component, so finding it through GetComponent requires the lookup to test the
// object's actual type.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Component, public IGreeter {
public:
    // AddComponent passes its arguments on to this constructor; without arguments the word is
    // "hi".
    explicit Greeter(std::string word = "hi") : word_(std::move(word)) {}
    std::string Greet() const override { return word_; }

private:
    std::string word_;
};

// Also matches lookups for Greeter and IGreeter, which lets the tests check that derived types are
// found through their bases.
class LoudGreeter : public Greeter {
public:
    LoudGreeter() : Greeter("HI") {}
};

// Matches no greeter lookup and registers no messages of its own, so it serves as the component
// that must be passed over.
class Other : public Component {};

}  // namespace

// --- Transform ---------------------------------------------------------------

TEST(EngineTransform, ChildrenKeepOrderAndSiblingIndexesMoveAndClamp) {
    auto* root = SceneObject::Create("root");
    auto* a = SceneObject::Create("a", &root->transform());
    auto* b = SceneObject::Create("b", &root->transform());
    auto* c = SceneObject::Create("c", &root->transform());
    ASSERT_EQ(root->transform().childCount(), 3);
    // Children stand in the order of their creation: a, b, c.
    EXPECT_EQ(root->transform().GetChild(1), &b->transform());
    EXPECT_THROW(root->transform().GetChild(3), std::out_of_range);
    // Negative indexes are refused like those past the end; they do not count from the back.
    EXPECT_THROW(root->transform().GetChild(-1), std::out_of_range);

    // The order becomes c, a, b: the others shift back by one and keep their relative order.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // From c, a, b the order becomes c, b, a, so b moves up to index 1.
    a->transform().SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(root->transform().GetChild(2), &a->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);

    // Roots are ordered too.
    auto* other = SceneObject::Create("other");
    // The first root holds index 0, so the new one gets 1. The children made earlier do not count
    // among the roots.
    EXPECT_EQ(other->transform().GetSiblingIndex(), 1);
    other->transform().SetAsFirstSibling();
    ASSERT_EQ(Engine::Instance().RootObjects().size(), 2u);
    EXPECT_EQ(Engine::Instance().RootObjects()[0], other);
}

TEST(EngineTransform, WorldValuesComposeThroughTranslatedRotatedScaledParents) {
    auto* parent = SceneObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalEulerAngles({0, 0, 30});

    // (1,0) scaled by 2 and turned a quarter: (0,2), then moved by 10 on x.
    ExpectNear(child->transform().position(), {10, 2, 0});
    // The rotations add up about the same axis: 90 from the parent plus 30 from the child.
    EXPECT_NEAR(child->transform().eulerAngles().z, 120, 1e-3);
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    // SetPosition takes world coordinates. This point is the parent's own position, so the local
    // position becomes zero.
    child->transform().SetPosition({10, 0, 0});
    ExpectNear(child->transform().localPosition(), {0, 0, 0});
    // The offset from the parent is (-2, 0). Undoing the quarter turn gives (0, 2), and undoing
    // the scale of 2 gives (0, 1).
    child->transform().SetPosition({8, 0, 0});
    ExpectNear(child->transform().localPosition(), {0, 1, 0});
    // The local angle is 45 - 90 = -45, which is reported as 315.
    child->transform().SetEulerAngles({0, 0, 45});
    EXPECT_NEAR(child->transform().localEulerAngles().z, 315, 1e-3);
    // The two conversions must undo each other through translation, rotation and scale together.
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({3, -4, 5})), {3, -4, 5});
}

TEST(EngineTransform, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
    auto* a = SceneObject::Create("a");
    a->transform().SetLocalPosition({5, 5, 0});
    a->transform().SetLocalScale({2, 4, 1});
    auto* b = SceneObject::Create("b");
    b->transform().SetLocalPosition({1, 2, 0});
    b->transform().SetLocalEulerAngles({0, 0, 10});

    // Keeping the world placement is the default, so the local values are recomputed to make up
    // for the new parent.
    b->transform().SetParent(&a->transform());  // world stays
    ExpectNear(b->transform().position(), {1, 2, 0});
    EXPECT_NEAR(b->transform().eulerAngles().z, 10, 1e-3);
    ExpectNear(b->transform().lossyScale(), {1, 1, 1});
    // The old scale of 1 is divided by the parent's scale on each axis: 1/2, 1/4 and 1/1.
    ExpectNear(b->transform().localScale(), {0.5f, 0.25f, 1});

    auto* c = SceneObject::Create("c");
    c->transform().SetLocalPosition({1, 2, 0});
    c->transform().SetParent(&a->transform(), false);  // local stays
    ExpectNear(c->transform().localPosition(), {1, 2, 0});
    // The untouched local values now pass through the parent: 1 * 2 + 5 = 7 and 2 * 4 + 5 = 13.
    ExpectNear(c->transform().position(), {7, 13, 0});

    // A null parent turns the object into a root. World placement is kept here too, so the local
    // position takes over (7, 13).
    c->transform().SetParent(nullptr);
    EXPECT_EQ(c->transform().parent(), nullptr);
    ExpectNear(c->transform().position(), {7, 13, 0});
    // Only b is left, so detaching c also removed it from the old parent's list.
    EXPECT_EQ(a->transform().childCount(), 1);
}

TEST(EngineTransform, ReparentingUnderItselfOrADescendantIsRefused) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", &a->transform());
    auto* c = SceneObject::Create("c", &b->transform());
    // Accepting this would close a loop a, b, c, a, and a walk up to the root would have no end.
    EXPECT_THROW(a->transform().SetParent(&c->transform()), std::invalid_argument);
    EXPECT_THROW(a->transform().SetParent(&a->transform()), std::invalid_argument);
    // The refusal must come before any link changes, so both ends of the tree are checked for
    // their old parents.
    EXPECT_EQ(c->transform().parent(), &b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    // Holds for any depth, not just direct children: c is a grandchild of a.
    EXPECT_TRUE(c->transform().IsChildOf(a->transform()));
    EXPECT_EQ(&c->transform().root(), &a->transform());
}

TEST(EngineTransform, FindFollowsNamePathsOfDirectChildren) {
    auto* root = SceneObject::Create("root");
    auto* panel = SceneObject::Create("Panel", &root->transform());
    auto* button = SceneObject::Create("Button", &panel->transform());
    EXPECT_EQ(root->transform().Find("Panel/Button"), &button->transform());
    // Each path segment is matched against direct children only, so a grandchild is not found by
    // its bare name.
    EXPECT_EQ(root->transform().Find("Button"), nullptr);
    EXPECT_EQ(root->transform().Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root->transform().Find(""), nullptr);
}

TEST(EngineQuaternion, EulerRoundTripsAndRotatesVectors) {
    const Vector3 cases[] = {{0, 0, 90}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {350, 100, 200}};
    for (Vector3 e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        // Compares the rotations, not the angles, because different Euler triples can describe the
        // same rotation.
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    // A quarter turn about z takes right to up. The next line does the same about x and takes up
    // to forward, which fixes the direction of positive angles.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 1, 0}, {0, 0, 1});
    // x is applied before y: up turns to forward, then forward to right.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3{0, 1, 0}, {1, 0, 0});
    // z is applied before x: right turns to up, then up to forward.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1});
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_LT(Quaternion::Angle(q * Quaternion::Inverse(q), Quaternion::identity()), 0.01f);
}

// --- Names, activity, persistence ---------------------------------------------

TEST(EngineSceneObject, ActivityInHierarchyFollowsEveryAncestor) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", &a->transform());
    EXPECT_EQ(a->tag(), "Untagged");
    a->SetActive(false);
    // The object's own flag stays on. Only the combined state changes with the parent, and Find
    // goes by the combined state.
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(SceneObject::Find("b"), nullptr);
    // Reactivating the ancestor is enough to bring b back, as its own flag was left alone.
    a->SetActive(true);
    EXPECT_EQ(SceneObject::Find("b"), b);
}

TEST(EngineSceneObject, PersistenceIsHeldByTheRoot) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", &a->transform());
    auto* g = b->AddComponent<Greeter>();
    EXPECT_FALSE(a->isPersistent());
    DontDestroyOnLoad(g);  // a component: its object's tree
    EXPECT_TRUE(a->isPersistent());
    EXPECT_TRUE(b->isPersistent());
    // Once detached, b is its own root. It did not receive the mark itself, so it stops being
    // persistent.
    b->transform().SetParent(nullptr);
    EXPECT_FALSE(b->isPersistent());
}

// --- Lookups -------------------------------------------------------------------

TEST(EngineLookups, ByTypeAndInterfaceInComponentOrder) {
    auto* o = SceneObject::Create("o");
    auto* g = o->AddComponent<Greeter>("hello");
    auto* other = o->AddComponent<Other>();
    auto* loud = o->AddComponent<LoudGreeter>();
    // The derived greeter would match as well; the one added first is returned.
    EXPECT_EQ(o->GetComponent<Greeter>(), g);
    EXPECT_EQ(o->GetComponent<Other>(), other);
    EXPECT_EQ(o->GetComponent<LoudGreeter>(), loud);
    // Greeter and LoudGreeter both implement the interface, and Other, added between them, is left
    // out.
    ASSERT_EQ(o->GetComponents<IGreeter>().size(), 2u);
    EXPECT_EQ(o->GetComponents<IGreeter>()[1]->Greet(), "HI");
    // A lookup on a component searches its whole object, so even a component that is no greeter
    // finds one.
    EXPECT_EQ(other->GetComponent<IGreeter>()->Greet(), "hello");
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST(EngineLookups, ChildrenParentsAndSceneWideSearchesRespectActivity) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", &root->transform());
    // This leaf sits one level deeper than leafB but comes first in a depth-first walk, because
    // mid is the first child. That tells depth first from breadth first.
    auto* leafA = SceneObject::Create("leafA", &mid->transform());
    auto* leafB = SceneObject::Create("leafB", &root->transform());
    auto* ga = leafA->AddComponent<Greeter>("a");
    auto* gb = leafB->AddComponent<Greeter>("b");
    auto* gr = root->AddComponent<Other>();
    auto* gm = mid->AddComponent<Other>();

    EXPECT_EQ(root->GetComponentInChildren<Greeter>(), ga);  // depth first, in child order
    EXPECT_EQ(root->GetComponentsInChildren<IGreeter>(), (std::vector<IGreeter*>{ga, gb}));
    // The search climbs from the leaf and takes the nearest match, so mid's component wins over
    // the root's.
    EXPECT_EQ(ga->GetComponentInParent<Other>(), gm);
    EXPECT_EQ(FindObjectsOfType<Greeter>(), (std::vector<Greeter*>{ga, gb}));

    // Hides leafA as well, although its own flag stays on. Passing true to the lookups below
    // brings inactive objects back in.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Greeter>(), gb);
    EXPECT_EQ(root->GetComponentInChildren<Greeter>(true), ga);
    EXPECT_EQ(root->GetComponentsInChildren<Greeter>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Greeter>(true).size(), 2u);
    EXPECT_EQ(ga->GetComponentInParent<Other>(), gr);  // the inactive levels are passed over
    EXPECT_EQ(ga->GetComponentInParent<Other>(true), gm);
    EXPECT_EQ(FindObjectOfType<Greeter>(), gb);
    EXPECT_EQ(FindObjectOfType<Greeter>(true), ga);
    EXPECT_EQ(FindObjectsOfType<Greeter>().size(), 1u);
}

// --- References ---------------------------------------------------------------

TEST(EngineRef, ReadsAsNullOnceTheObjectIsDestroyed) {
    auto* o = SceneObject::Create("o");
    Ref<Greeter> g = o->AddComponent<Greeter>();
    Ref<IGreeter> asInterface = o->GetComponent<IGreeter>();
    Ref<SceneObject> object = o;
    // Lock hands out shared ownership, which keeps the component's memory but does not stop the
    // engine from destroying the object.
    std::shared_ptr<Greeter> kept = g.Lock();
    EXPECT_TRUE(g);
    // References of different static types compare by the object they refer to, so the interface
    // and the class view are equal.
    EXPECT_TRUE(asInterface == g);
    EXPECT_EQ(asInterface->Greet(), "hi");

    DestroyImmediate(o);
    EXPECT_FALSE(g);
    EXPECT_TRUE(g == nullptr);
    EXPECT_TRUE(asInterface == nullptr);
    EXPECT_TRUE(object == nullptr);
    // Access through a dead reference throws an exception that can be caught, instead of touching
    // a destroyed object.
    EXPECT_THROW(g->Greet(), MissingReferenceError);
    // The memory held by a shared_ptr survives, but the engine object is gone.
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsAlive());
    EXPECT_THROW(kept->sceneObject(), MissingReferenceError);
    EXPECT_EQ(kept->name(), "");
}

TEST(EngineRef, AddingToADestroyedObjectOrTwiceFailsLoudly) {
    auto* o = SceneObject::Create("o");
    auto component = std::make_shared<Other>();
    o->AddComponent(component);
    // A component belongs to one object at a time, so attaching the same instance to a second one
    // is refused.
    EXPECT_THROW(SceneObject::Create("p")->AddComponent(component), std::invalid_argument);
    EXPECT_THROW(o->AddComponent(std::shared_ptr<Component>()), std::invalid_argument);
    Ref<SceneObject> ref = o;
    DestroyImmediate(o);
    EXPECT_THROW(ref->AddComponent<Other>(), MissingReferenceError);
}

// --- Messages by name -----------------------------------------------------------

namespace {

class Listener : public Component {
public:
    std::vector<std::string> got;
    void Ping() { got.push_back("ping"); }
    void Say(std::string text) { got.push_back("say " + text); }
    void Count(int n) { got.push_back("count " + std::to_string(n)); }
    void Throw() { throw std::runtime_error("listener failed"); }

    // SendMessage can reach only what this table lists, so a new method needs an entry here to be
    // callable by name.
    const MessageTable* Messages() const override {
        // Starts from a copy of the base class table, then adds its own names. The static is built
        // on the first call and shared by every instance.
        static const MessageTable table = MessageTable(Component::Messages())
                                              .Add("Ping", &Listener::Ping)
                                              .Add("Say", &Listener::Say)
                                              .Add("Count", &Listener::Count)
                                              .Add("Throw", &Listener::Throw);
        return &table;
    }
};

class LoudListener : public Listener {
public:
    void Shout() { got.push_back("shout"); }
    const MessageTable* Messages() const override {
        // Extends Listener's table, so the inherited names still work. Starting from Component's
        // table would lose Ping, Say, Count and Throw here.
        static const MessageTable table = MessageTable(Listener::Messages()).Add("Shout", &LoudListener::Shout);
        return &table;
    }
};

}  // namespace

TEST(EngineMessages, RegisteredNamesAreCalledAndOthersIgnored) {
    LogCapture log;
    auto* o = SceneObject::Create("o");
    auto* l = o->AddComponent<Listener>();
    auto* loud = o->AddComponent<LoudListener>();
    o->AddComponent<Other>();  // lists nothing

    // Delivered to both listeners on the object, which is why the two lists below share their
    // first four entries.
    o->SendMessage("Ping");
    o->SendMessage("Say", std::string("hello"));
    // A string literal has to be accepted where the method takes a std::string.
    o->SendMessage("Say", "literal");
    // A float argument is converted for the int parameter and arrives as 2.
    o->SendMessage("Count", 2.0f);
    o->SendMessage("Shout");
    o->SendMessage("NoSuchMethod");
    EXPECT_EQ(l->got, (std::vector<std::string>{"ping", "say hello", "say literal", "count 2"}));
    EXPECT_EQ(loud->got, (std::vector<std::string>{"ping", "say hello", "say literal", "count 2", "shout"}));
    // Unknown names are ignored silently, without even a warning.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(EngineMessages, BadArgumentsAndThrowingMethodsAreLoggedNotPropagated) {
    LogCapture log;
    auto* o = SceneObject::Create("o");
    auto* l = o->AddComponent<Listener>();
    o->SendMessage("Say");      // needs a text
    // A text is not converted to a number, so the method is not called and an error is logged.
    o->SendMessage("Count", std::string("x"));
    EXPECT_NO_THROW(o->SendMessage("Throw"));
    // Earlier failures must not block the listener from receiving later messages.
    o->SendMessage("Ping");
    EXPECT_EQ(l->got, std::vector<std::string>{"ping"});
    // One line each for the missing argument, the wrong type and the exception.
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 3u);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "listener failed"));
}

TEST(EngineMessages, BroadcastReachesActiveDescendantsOnly) {
    auto* root = SceneObject::Create("root");
    auto* on = SceneObject::Create("on", &root->transform());
    auto* off = SceneObject::Create("off", &root->transform());
    auto* lr = root->AddComponent<Listener>();
    auto* lon = on->AddComponent<Listener>();
    auto* loff = off->AddComponent<Listener>();
    off->SetActive(false);
    // The sender's own object is included, so the root's listener counts one message too.
    root->BroadcastMessage("Ping");
    EXPECT_EQ(lr->got.size(), 1u);
    EXPECT_EQ(lon->got.size(), 1u);
    EXPECT_TRUE(loff->got.empty());
    lon->SendMessage("Ping");  // a component sends to its own object
    EXPECT_EQ(lon->got.size(), 2u);
    // SendMessage stays on one object, so the parent's count does not rise.
    EXPECT_EQ(lr->got.size(), 1u);
}
