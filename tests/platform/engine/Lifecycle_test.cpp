/*
 * Follows components from creation to destruction and checks which steps run at once and which
 * wait for a phase of the frame. Adding, activating and copying create and enable active
 * components inside the call, starting waits for the next start phase, and Destroy waits for the
 * end of the frame while DestroyImmediate does not. Recorders write their steps into a shared
 * journal, which tests often clear after the setup so that only the steps in question are
 * compared. The last tests cover how Instantiate copies a tree and when it refuses.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/engine/Debug.h"

using namespace engine;
using enginetest::Frames;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// The framework builds a new fixture for each test, so every test gets its own journal. Recorders
// share ownership of it, and one destroyed after the fixture can still write its last lines.
struct LifecycleTest : ::testing::Test {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Recorder* Add(SceneObject* o, const std::string& tag, bool withPhase = false) {
        return o->AddComponent<Recorder>(journal, tag, withPhase);
    }
    std::vector<std::string>& lines() { return journal->lines; }
};

}  // namespace

TEST_F(LifecycleTest, CreationAndEnablingRunInsideAddComponentStartBeforeTheFirstUpdate) {
    auto* o = SceneObject::Create("o");
    Add(o, "a");
    EXPECT_EQ(lines(), (std::vector<std::string>{"a:create", "a:enable"}));
    Frames(2);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late", "a:update",
                                                 "a:late"}));
}

namespace {
// Notes at its creation whether the rest of its batch already exists.
class Probe : public CopyableComponent<Probe> {
public:
    explicit Probe(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    std::shared_ptr<Journal> journal;
    // Looks for a Recorder from inside the creation step, so the line it writes tells whether
    // other components were attached by then.
    void OnCreate() override {
        journal->Add(GetComponentInChildren<Recorder>() ? "probe:sees child" : "probe:alone");
    }
};
}  // namespace

TEST_F(LifecycleTest, AnInstantiatedBatchIsCreatedWhollyBeforeAnyStart) {
    auto* prefab = SceneObject::Create("prefab");
    auto* child = SceneObject::Create("child", &prefab->transform());
    // Added before the recorders, so the probe is the first component of the copy to be created
    // and can see a Recorder only if the batch is already assembled.
    prefab->AddComponent<Probe>(journal);
    Add(prefab, "p");
    Add(child, "c");
    // Lets the originals start, so that after the clearing a start line can come only from the
    // copy.
    Frames(1);
    journal->lines.clear();

    Instantiate(*prefab);
    EXPECT_EQ(lines(), (std::vector<std::string>{"probe:sees child", "p:create", "p:enable", "c:create", "c:enable"}));
    Frames(1);
    const int lastCreate = journal->IndexOf("c:enable");
    const int firstStart = journal->IndexOf("p:start");
    EXPECT_LT(lastCreate, firstStart);
    // The child's start comes before even the first update line of the parent's tag, so the whole
    // batch starts before anything updates.
    EXPECT_LT(journal->IndexOf("c:start"), journal->IndexOf("p:update"));
    EXPECT_EQ(journal->Count("p:start"), 1u);  // the copy's; the original started long ago
}

TEST_F(LifecycleTest, AnInactiveCopyIsCreatedAtItsFirstActivation) {
    auto* prefab = SceneObject::Create("prefab");
    auto* child = SceneObject::Create("child", &prefab->transform());
    // Switched off before the recorders are added; otherwise they would be created at once and
    // leave lines.
    prefab->SetActive(false);
    Add(prefab, "p");
    Add(child, "c");
    EXPECT_TRUE(lines().empty());  // an inactive template creates nothing

    auto* copy = Instantiate(*prefab);
    EXPECT_TRUE(lines().empty());
    copy->SetActive(true);
    EXPECT_EQ(lines(), (std::vector<std::string>{"p:create", "p:enable", "c:create", "c:enable"}));
}

TEST_F(LifecycleTest, DeactivationCascadesAndAnInactiveChildStaysUntouched) {
    auto* root = SceneObject::Create("root");
    auto* on = SceneObject::Create("on", &root->transform());
    auto* off = SceneObject::Create("off", &root->transform());
    // Inactive before its recorder is added, so that recorder stays uncreated until the object is
    // switched on near the end.
    off->SetActive(false);
    Add(root, "r");
    Add(on, "on");
    Add(off, "off");
    Frames(1);
    journal->lines.clear();

    root->SetActive(false);
    // The child that was already off gets no disable step, because it had never been enabled.
    EXPECT_EQ(lines(), (std::vector<std::string>{"r:disable", "on:disable"}));
    Frames(1);
    EXPECT_EQ(lines().size(), 2u);  // nothing updates while inactive

    journal->lines.clear();
    root->SetActive(true);
    // Coming back brings only an enable; creation is not repeated, and the child switched off by
    // itself stays off with its parent on.
    EXPECT_EQ(lines(), (std::vector<std::string>{"r:enable", "on:enable"}));
    journal->lines.clear();
    off->SetActive(true);  // created at its first activation, started in the next frame
    EXPECT_EQ(lines(), (std::vector<std::string>{"off:create", "off:enable"}));
    Frames(1);
    EXPECT_EQ(journal->Count("off:start"), 1u);
    EXPECT_LT(journal->IndexOf("off:start"), journal->IndexOf("off:update"));
    EXPECT_EQ(journal->Count("r:start"), 0u);  // started once only
}

TEST_F(LifecycleTest, ADisabledComponentNeitherStartsNorUpdatesUntilEnabled) {
    auto* o = SceneObject::Create("o");
    auto* r = Add(o, "a");
    r->SetEnabled(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    Frames(2);
    // Adding to an active object creates and enables at once, so the disable follows an enable.
    // The start stays pending through both frames.
    EXPECT_EQ(lines(), (std::vector<std::string>{"a:create", "a:enable", "a:disable"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:update",
                                                 "a:late"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdatesStartAndUpdateFromTheNextFrame) {
    class Spawner : public Component {
    public:
        std::function<void()> spawn;
        void OnUpdate() override {
            if (spawn) std::exchange(spawn, nullptr)();
        }
    };
    auto* o = SceneObject::Create("o");
    auto* spawner = o->AddComponent<Spawner>();
    // The new recorder notes its phase, which shows that it was created in the middle of the
    // update phase.
    spawner->spawn = [&] { Add(SceneObject::Create("late"), "late", true); };
    Frames(1);
    // The start phase of this frame has already passed, and the newcomer is left out of the
    // running update phase as well, so it shows no start, update or late line yet.
    EXPECT_EQ(lines(), (std::vector<std::string>{"late:create@Update", "late:enable@Update"}));
    Frames(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"late:create@Update", "late:enable@Update", "late:start@Starts",
                                                 "late:update@Update", "late:late@LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    class Killer : public Component {
    public:
        // Filled in after AddComponent, which is early enough because the first update comes only
        // with the next frame.
        Ref<SceneObject> victim;
        void OnUpdate() override { Destroy(victim.Get()); }
    };
    auto* victim = SceneObject::Create("victim");
    Add(victim, "v", true);
    auto* child = SceneObject::Create("child", &victim->transform());
    Add(child, "c", true);
    Frames(1);
    journal->lines.clear();

    SceneObject::Create("killer")->AddComponent<Killer>()->victim = victim;
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    Ref<SceneObject> ref = victim;
    Frames(1);  // the killer starts in this frame and destroys in its update
    EXPECT_FALSE(ref);
    // Still updated, late-updated, then disabled (all first) and destroyed in the destroy phase.
    EXPECT_EQ(lines(), (std::vector<std::string>{"v:update@Update", "c:update@Update", "v:late@LateUpdate",
                                                 "c:late@LateUpdate", "v:disable@Destroy", "c:disable@Destroy",
                                                 "v:destroyed@Destroy", "c:destroyed@Destroy"}));
    // The child was never destroyed by name; it goes with its parent's tree.
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, ADestroyedObjectIsStillFoundUntilTheFrameEnds) {
    auto* o = SceneObject::Create("o");
    Add(o, "a");
    Destroy(o);
    Destroy(o);  // twice is once
    // Until the destroy phase the object counts as alive and can be found by name, so code later
    // in the same frame may still use it.
    EXPECT_EQ(SceneObject::Find("o"), o);
    EXPECT_TRUE(o->IsAlive());
    Frames(1);
    EXPECT_EQ(SceneObject::Find("o"), nullptr);
    EXPECT_EQ(journal->Count("a:destroyed"), 1u);
    EXPECT_TRUE(Engine::Instance().Objects().empty());
}

TEST_F(LifecycleTest, DestroyImmediateOfOneComponentLeavesTheOthers) {
    auto* o = SceneObject::Create("o");
    auto* a = Add(o, "a");
    Add(o, "b");
    DestroyImmediate(a);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "a:disable",
                                                 "a:destroyed"}));
    EXPECT_EQ(o->GetAllComponents().size(), 1u);
    // The lookup now gives the remaining component, so the destroyed one has left the object's
    // list at once.
    EXPECT_EQ(o->GetComponent<Recorder>()->tag_, "b");
}

TEST_F(LifecycleTest, AComponentNeverCreatedGetsNoDestructionStep) {
    auto* o = SceneObject::Create("o");
    // The object is off first, so the recorder is never created, and the destruction then owes it
    // neither a disable nor a destroyed step.
    o->SetActive(false);
    Add(o, "a");
    DestroyImmediate(o);
    EXPECT_TRUE(lines().empty());
}

TEST_F(LifecycleTest, AComponentDestroyingItsOwnObjectInItsUpdateIsSafe) {
    class SelfDestruct : public Component {
    public:
        // Points at a local of the test, because the component itself cannot be read once it has
        // destroyed its own object.
        int* updates = nullptr;
        void OnUpdate() override {
            ++*updates;
            // Takes effect immediately, in the middle of this component's own update, unlike
            // Destroy, which would wait for the frame's end.
            DestroyImmediate(&sceneObject());
            // The object is gone, this component too, yet its memory lives until the update returns.
            EXPECT_FALSE(IsAlive());
            EXPECT_THROW(sceneObject(), MissingReferenceError);
        }
    };
    int updates = 0;
    SceneObject::Create("o")->AddComponent<SelfDestruct>()->updates = &updates;
    Frames(3);
    // Three frames ran but only the first reached the component.
    EXPECT_EQ(updates, 1);
}

TEST_F(LifecycleTest, AThrowingStepIsLoggedAndTheFrameGoesOn) {
    class Faulty : public Component {
        void OnUpdate() override { throw std::runtime_error("update broke"); }
    };
    LogCapture log;
    auto* o = SceneObject::Create("o");
    o->AddComponent<Faulty>();
    // Added after the faulty one on the same object, so its updates show that the loop went on
    // past the exception.
    Add(o, "a");
    Frames(2);
    EXPECT_EQ(journal->Count("a:update"), 2u);
    // One error for each of the two frames: a component that throws stays in the update list.
    EXPECT_EQ(log.Count("update broke"), 2u);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "Faulty.OnUpdate on 'o'"));
}

TEST_F(LifecycleTest, ApplicationNoticesReachCreatedComponentsOfActiveObjects) {
    auto* on = SceneObject::Create("on");
    auto* off = SceneObject::Create("off");
    Add(on, "on");
    off->SetActive(false);
    Add(off, "off");
    auto* disabled = Add(SceneObject::Create("d"), "d");
    // It was created and then disabled. It still gets the notices below, which depend on creation
    // and an active object and not on the enabled flag.
    disabled->SetEnabled(false);
    journal->lines.clear();
    auto& e = Engine::Instance();
    e.SendApplicationPause(true);
    e.SendApplicationFocus(false);
    e.SendApplicationQuit();
    e.SendLevelLoaded(3);
    // The component on the inactive object was never created and gets nothing. Each notice reaches
    // both receivers before the next is sent, in the order they were added.
    EXPECT_EQ(lines(), (std::vector<std::string>{"on:pause", "d:pause", "on:unfocus", "d:unfocus", "on:quit", "d:quit",
                                                 "on:level3", "d:level3"}));
}

TEST_F(LifecycleTest, ResetDestroysEveryObjectPersistentOnesToo) {
    auto* keep = SceneObject::Create("keep");
    Add(keep, "k");
    DontDestroyOnLoad(keep);
    Add(SceneObject::Create("plain"), "p");
    Engine::ResetForTests();
    EXPECT_EQ(journal->Count("k:destroyed"), 1u);
    EXPECT_EQ(journal->Count("p:destroyed"), 1u);
    EXPECT_TRUE(Engine::Instance().Objects().empty());
    EXPECT_TRUE(Engine::Instance().RootObjects().empty());
    // The frame count starts over as well, so tests that follow a reset can compare absolute frame
    // numbers.
    EXPECT_EQ(Engine::Instance().frame(), 0);
}

// --- Instantiate ----------------------------------------------------------------

namespace {

class Door : public CopyableComponent<Door> {
public:
    int hinges = 2;
    Ref<SceneObject> handle;   // inside the copied tree
    Ref<SceneObject> outside;  // elsewhere
    // Both references are handed to the map, and the map decides: one into the copied tree moves
    // to the matching copy, and one to anything else stays as it is.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(handle);
        map.Remap(outside);
    }
};

class Gate : public Door {};  // forgot to be copyable as itself
// Lacks the copyable base, so a tree that contains it cannot be instantiated.
class Fixed : public Component {};

}  // namespace

TEST(EngineInstantiate, CopiesTheSubtreeWithValuesAndRemapsInnerReferences) {
    auto* world = SceneObject::Create("world");
    auto* door = SceneObject::Create("door");
    door->SetTag("Door");
    door->SetLayer(5);
    door->transform().SetLocalPosition({1, 2, 3});
    auto* handle = SceneObject::Create("handle", &door->transform());
    handle->transform().SetLocalPosition({0, 1, 0});
    auto* hidden = SceneObject::Create("hidden", &door->transform());
    // Only the child's own flag is cleared, and the copy must carry that over.
    hidden->SetActive(false);
    auto* d = door->AddComponent<Door>();
    d->hinges = 3;
    d->handle = handle;
    d->outside = world;

    auto* copy = Instantiate(*door);
    EXPECT_EQ(copy->name(), "door(Clone)");
    EXPECT_EQ(copy->tag(), "Door");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    ASSERT_EQ(copy->transform().childCount(), 2);
    SceneObject& copiedHandle = copy->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(copiedHandle.name(), "handle");
    EXPECT_FALSE(copy->transform().GetChild(1)->sceneObject().activeSelf());
    auto* cd = copy->GetComponent<Door>();
    ASSERT_NE(cd, nullptr);
    EXPECT_NE(cd, d);
    EXPECT_EQ(cd->hinges, 3);
    // The copied reference leads to the copy's own handle; without the remapping, both doors would
    // share the original one.
    EXPECT_EQ(cd->handle.Get(), &copiedHandle);
    EXPECT_EQ(cd->outside.Get(), world);
    EXPECT_EQ(d->handle.Get(), handle);  // the original is untouched

    // Under a parent the local values stay; at a given place the world values are those.
    world->transform().SetLocalPosition({10, 0, 0});
    auto* under = Instantiate(*door, &world->transform());
    EXPECT_EQ(under->transform().localPosition(), (Vector3{1, 2, 3}));
    // The parent's x of 10 plus the kept local x of 1 gives 11.
    EXPECT_EQ(under->transform().position(), (Vector3{11, 2, 3}));
    // The given position is in world space and replaces the original's 1, 2, 3. The parent
    // standing at x = 10 does not shift it.
    auto* placed = Instantiate(*door, Vector3{0, 5, 0}, Quaternion::identity(), &world->transform());
    EXPECT_EQ(placed->transform().position(), (Vector3{0, 5, 0}));
    // Copying through a component copies its whole object and hands back the matching component of
    // the copy.
    auto* byComponent = Instantiate(*d);
    EXPECT_EQ(byComponent->sceneObject().name(), "door(Clone)");
    EXPECT_EQ(byComponent->hinges, 3);
}

TEST(EngineInstantiate, RefusesUncopyableComponentsBeforeCreatingAnything) {
    auto* a = SceneObject::Create("a");
    // The component sits on a child, so the refusal shows that the whole subtree is checked and
    // not only the root.
    SceneObject::Create("child", &a->transform())->AddComponent<Fixed>();
    const auto before = Engine::Instance().Objects().size();
    EXPECT_THROW(Instantiate(*a), std::logic_error);
    auto* b = SceneObject::Create("b");
    b->AddComponent<Gate>();  // its copy would be a Door
    EXPECT_THROW(Instantiate(*b), std::logic_error);
    // The one extra object is "b" itself, so neither refused copy left anything behind, not even a
    // root.
    EXPECT_EQ(Engine::Instance().Objects().size(), before + 1);
    Ref<SceneObject> dead = b;
    DestroyImmediate(b);
    EXPECT_FALSE(dead);
}
