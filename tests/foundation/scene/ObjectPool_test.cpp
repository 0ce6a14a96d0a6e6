// The object pool: first-in first-out reuse, pre-creation, paths through the resource library, removal.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "SceneTestSupport.h"
#include "foundation/scene/ObjectPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

using namespace Zintar;
using engine::LogCapture;
using engine::Ref;
using engine::Resources;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Counts creations, so a test sees when an instance is made.
class Popup : public engine::CopyableComponent<Popup> {
public:
    // One counter is shared by all Popup instances and outlives a test, so SetUp must zero it.
    // OnCreate does not run while an object is inactive, so the count shows first activation
    // rather than construction.
    static inline int created = 0;
    void OnCreate() override { ++created; }
};

// A library of hand-made templates, counting lookups.
class TableLibrary final : public IResourceLibrary {
public:
    std::map<std::string, Ref<SceneObject>> templates;
    int lookups = 0;

protected:
    // Misses are counted as well as hits, and an unknown name gives null instead of inserting an
    // empty entry, as operator[] on the map would.
    SceneObject* FindResource(const std::string& name) override {
        ++lookups;
        auto it = templates.find(name);
        return it == templates.end() ? nullptr : it->second.Get();
    }
};

struct PoolTest : scenetest::SceneTest {
    // The base SetUp must run first because it resets the resource library; the two templates are
    // registered after that reset. Popup::created is static, so it needs its own reset here.
    void SetUp() override {
        SceneTest::SetUp();
        Popup::created = 0;
        Resources::AddTemplate("GamePopups/Shop", "Shop",
                               [](SceneObject& root) { root.AddComponent<Popup>(); });
        Resources::AddTemplate("GamePopups/Quit", "Quit",
                               [](SceneObject& root) { root.AddComponent<Popup>(); });
        kernel = SceneObject::Create("Kernel");
        // The pool sits away from the origin so that local and world positions differ. A child at
        // local (1, 2, 0) is at world (101, 2, 0), and a mix-up of the two shows in the placement
        // test.
        kernel->transform().SetPosition({100, 0, 0});
        pool = kernel->AddComponent<ObjectPool>();
    }
    // The pool recognises a template by the object itself, so the tests rely on repeated loads of
    // one path giving the same object.
    SceneObject* Shop() { return Resources::LoadTemplate("GamePopups/Shop"); }
    // The free instances: inactive children of the pool's object, in child order.
    int FreeUnderPool() const {
        int n = 0;
        for (int i = 0; i < kernel->transform().childCount(); ++i)
            n += kernel->transform().GetChild(i)->sceneObject().activeSelf() ? 0 : 1;
        return n;
    }
    SceneObject* kernel = nullptr;
    ObjectPool* pool = nullptr;
};

}  // namespace

// Both instances are taken and then released in the order first, second, so the free list is
// first, second again and hands them out that way; a stack would return second. The later
// allocations pass the template object instead of the path, which shows that both forms reach one
// free list. The count staying at 2 proves reuse.
TEST_F(PoolTest, PreCreatedInstancesAreHandedOutFirstInFirstOut) {
    pool->AddToPool("GamePopups/Shop", 2);
    EXPECT_EQ(Popup::created, 2);  // each creation ran when it was made
    ASSERT_EQ(kernel->transform().childCount(), 2);
    SceneObject* first = &kernel->transform().GetChild(0)->sceneObject();
    SceneObject* second = &kernel->transform().GetChild(1)->sceneObject();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->name(), "Shop(Clone)");
    EXPECT_TRUE(pool->IsInPool("GamePopups/Shop"));
    EXPECT_FALSE(pool->IsInstanceAllocated(first));

    EXPECT_EQ(pool->Allocate("GamePopups/Shop"), first);
    EXPECT_EQ(pool->Allocate("GamePopups/Shop"), second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(pool->IsInstanceAllocated(first));

    pool->Release(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(pool->IsInstanceAllocated(first));
    pool->Release(second);
    EXPECT_EQ(pool->Allocate(Shop()), first);
    EXPECT_EQ(pool->Allocate(Shop()), second);
    EXPECT_EQ(Popup::created, 2);
}

// Taking first leaves only second free, and the release appends first behind it. The next two
// allocations therefore give second and then first: a released instance waits behind those that
// were already free.
TEST_F(PoolTest, ReleasingTheFirstAndAllocatingReturnsTheOlderFreeOne) {
    pool->AddToPool("GamePopups/Shop", 2);
    SceneObject* first = pool->Allocate("GamePopups/Shop");
    pool->Release(first);
    SceneObject* next = pool->Allocate("GamePopups/Shop");
    EXPECT_NE(next, first);
    EXPECT_EQ(pool->Allocate("GamePopups/Shop"), first);
}

// With nothing free, Allocate makes an active instance under the pool's object and enters the
// template. A query by path needs the path to have been resolved by this pool, so it stays false
// although the same template is already entered.
TEST_F(PoolTest, AllocatingWithAnEmptyFreeListCreatesAndEntersTheTemplate) {
    EXPECT_FALSE(pool->IsInPool(Shop()));
    SceneObject* instance = pool->Allocate(Shop());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Popup::created, 1);
    EXPECT_TRUE(instance->activeInHierarchy());
    EXPECT_EQ(instance->transform().parent(), &kernel->transform());
    EXPECT_TRUE(pool->IsInPool(Shop()));
    EXPECT_FALSE(pool->IsInPool("GamePopups/Shop"));  // never loaded by path
}

TEST_F(PoolTest, PreCreatingNothingRemembersThePathOnly) {
    // A count of 0 still resolves the path and stores the link to its template, but enters no
    // template. Allocating through the template object later enters it, and from then on the
    // stored link makes the query by path true as well.
    pool->AddToPool("GamePopups/Shop", 0);
    EXPECT_EQ(Popup::created, 0);
    EXPECT_FALSE(pool->IsInPool("GamePopups/Shop"));
    EXPECT_FALSE(pool->IsInPool(Shop()));
    SceneObject* instance = pool->Allocate(Shop());
    EXPECT_TRUE(pool->IsInPool("GamePopups/Shop"));
    // Being in the pool depends on the template's entry and not on how many instances are free or
    // in use, so a release does not change the answer.
    pool->Release(instance);
    EXPECT_TRUE(pool->IsInPool("GamePopups/Shop"));
}

TEST_F(PoolTest, InstancesArePlacedRelativeToThePool) {
    SceneObject* shop = Shop();
    shop->transform().SetPosition({1, 2, 0});
    // Without a given placement a new instance keeps the template's local position under the pool:
    // local (1, 2, 0) plus the pool's x of 100 gives world (101, 2, 0).
    SceneObject* plain = pool->Allocate(shop);
    EXPECT_EQ(plain->transform().localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(plain->transform().position(), (Vector3{101, 2, 0}));

    // For a newly created instance the given position is local to the pool's object, so (5, 5, 0)
    // ends up at world (105, 5, 0).
    SceneObject* placed = pool->Allocate(shop, {5, 5, 0}, engine::Quaternion::identity());
    EXPECT_EQ(placed->transform().localPosition(), (Vector3{5, 5, 0}));
    EXPECT_EQ(placed->transform().position(), (Vector3{105, 5, 0}));

    // A reused instance gets the given world placement.
    placed->transform().SetParent(nullptr);
    // Release puts the instance back under the pool's object even though the user had detached it.
    pool->Release(placed);
    EXPECT_EQ(placed->transform().parent(), &kernel->transform());
    // The same overload treats the position as a world position when it reuses an instance: (7, 8,
    // 0) stays (7, 8, 0) in the world and is not shifted by 100. Callers that pass a placement get
    // a different meaning depending on whether an instance was free.
    SceneObject* reused = pool->Allocate(shop, {7, 8, 0}, engine::Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(reused, placed);
    EXPECT_EQ(reused->transform().position(), (Vector3{7, 8, 0}));
    EXPECT_NEAR(reused->transform().eulerAngles().z, 90, 1e-3);
}

// Neither Release nor Allocate without a placement restores the template's values. The position
// (3, 3, 3) set by the last user survives, so a caller that needs a known position has to set it.
TEST_F(PoolTest, AReusedInstanceKeepsItsLastLocalPlacement) {
    SceneObject* instance = pool->Allocate(Shop());
    instance->transform().SetLocalPosition({3, 3, 3});
    pool->Release(instance);
    EXPECT_EQ(pool->Allocate(Shop())->transform().localPosition(), (Vector3{3, 3, 3}));
}

TEST_F(PoolTest, ReleasingAnObjectThePoolDoesNotKnowDestroysIt) {
    Ref<SceneObject> stranger = SceneObject::Create("Stranger");
    pool->Release(stranger.Get());
    EXPECT_TRUE(stranger);  // at the end of the frame
    Frames(1);
    EXPECT_FALSE(stranger);
    // Null has to be accepted without effect. There is nothing to compare afterwards, so the test
    // fails here only if the call throws or crashes.
    pool->Release(nullptr);

    // Released twice: the second release destroys it.
    Ref<SceneObject> instance = pool->Allocate(Shop());
    // The first release moves the instance from the allocated ones to the free list. It is then no
    // longer known as allocated, so the second release handles it like a stranger and destroys it
    // at the end of the frame.
    pool->Release(instance.Get());
    pool->Release(instance.Get());
    Frames(1);
    EXPECT_FALSE(instance);
}

TEST_F(PoolTest, RemovingATemplateForgetsItsAllocatedInstancesAndDestroysTheFreeOnes) {
    pool->AddToPool("GamePopups/Shop", 2);
    Ref<SceneObject> inUse = pool->Allocate("GamePopups/Shop");
    // The allocated instance stays child 0 of the pool's object, so child 1 is the one still free.
    // The assertion below guards that assumption, since the rest of the test depends on it.
    Ref<SceneObject> free = &kernel->transform().GetChild(1)->sceneObject();
    ASSERT_FALSE(free->activeSelf());

    pool->RemoveFromPool("GamePopups/Shop");
    EXPECT_FALSE(pool->IsInPool("GamePopups/Shop"));
    EXPECT_FALSE(pool->IsInPool(Shop()));
    EXPECT_FALSE(pool->IsInstanceAllocated(inUse.Get()));
    Frames(1);
    EXPECT_FALSE(free);
    ASSERT_TRUE(inUse);
    EXPECT_TRUE(inUse->activeSelf());  // still usable

    // After the removal the pool has no record of this instance, so releasing it destroys it and
    // does not enter the template again.
    pool->Release(inUse.Get());
    Frames(1);
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(pool->IsInPool(Shop()));
}

// Three kinds of absence are tried: a path never used, a template that exists but was never
// pooled, and null. The Quit entry and its one free instance must survive them all.
TEST_F(PoolTest, RemovingWhatIsNotThereChangesNothing) {
    pool->AddToPool("GamePopups/Quit", 1);
    pool->RemoveFromPool("GamePopups/Never");
    pool->RemoveFromPool(Shop());
    pool->RemoveFromPool(nullptr);
    EXPECT_TRUE(pool->IsInPool("GamePopups/Quit"));
    EXPECT_EQ(FreeUnderPool(), 1);
}

TEST_F(PoolTest, RemovingAllDestroysEveryInstance) {
    pool->AddToPool("GamePopups/Shop", 1);
    pool->AddToPool("GamePopups/Quit", 1);
    Ref<SceneObject> inUse = pool->Allocate("GamePopups/Quit");
    // Detaching the instance shows that RemoveFromPoolAll reaches it through the pool's own
    // records and not through the children. Unlike RemoveFromPool, it also destroys instances that
    // are in use.
    inUse->transform().SetParent(nullptr);
    pool->RemoveFromPoolAll();
    Frames(1);
    EXPECT_FALSE(inUse);
    EXPECT_EQ(kernel->transform().childCount(), 0);
    EXPECT_FALSE(pool->IsInPool("GamePopups/Shop"));
    EXPECT_FALSE(pool->IsInPool("GamePopups/Quit"));
    EXPECT_NE(Resources::LoadTemplate("GamePopups/Shop"), nullptr);  // templates are not the pool's
}

TEST_F(PoolTest, APathThatNamesNoResourceLogsAndCreatesNothing) {
    LogCapture log;
    pool->AddToPool("GamePopups/Missing", 3);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GamePopups/Missing"));
    EXPECT_EQ(kernel->transform().childCount(), 0);
    EXPECT_FALSE(pool->IsInPool("GamePopups/Missing"));
    // The log is emptied between steps so that the next check cannot pass on an earlier line.
    // Allocate has to report the missing path again, although AddToPool already did.
    log.Clear();
    EXPECT_EQ(pool->Allocate("GamePopups/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "GamePopups/Missing"));
    EXPECT_EQ(pool->Allocate(nullptr), nullptr);
    // The cast selects the overload that takes a template object. A null template creates nothing
    // even with a count of 2.
    pool->AddToPool(static_cast<SceneObject*>(nullptr), 2);
    EXPECT_EQ(kernel->transform().childCount(), 0);
    // Asking first tells without a log line.
    log.Clear();
    EXPECT_FALSE(pool->HasTemplate("GamePopups/Missing"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PoolTest, PathsGoThroughTheGivenLibraryAndAreRememberedPerPath) {
    auto library = std::make_shared<TableLibrary>();
    SceneObject* dialog = SceneObject::Create("Dialog");
    dialog->SetActive(false);
    library->templates["Dialogs/Generic"] = dialog;
    auto* custom = SceneObject::Create("Root")->AddComponent<ObjectPool>(library);

    EXPECT_TRUE(custom->HasTemplate("Dialogs/Generic"));
    EXPECT_FALSE(pool->HasTemplate("Dialogs/Generic"));  // asks its own library only
    // The HasTemplate call above already used a lookup, so the counter restarts before the
    // allocations. The first Allocate then looks the path up and the second uses the remembered
    // template, giving 1; AddToPool asks again, giving 2.
    library->lookups = 0;
    custom->Allocate("Dialogs/Generic");
    custom->Allocate("Dialogs/Generic");
    EXPECT_EQ(library->lookups, 1);  // remembered after the first use
    custom->AddToPool("Dialogs/Generic", 1);
    EXPECT_EQ(library->lookups, 2);  // pre-creation reads the template anew
    EXPECT_TRUE(custom->IsInPool("Dialogs/Generic"));
    EXPECT_FALSE(pool->IsInPool("Dialogs/Generic"));
    EXPECT_THROW(ObjectPool(nullptr), std::invalid_argument);
}

// OnCreate waits until an object is first active. Pre-creating from an inactive template therefore
// leaves the count at 0, and Allocate raises it to 1 by activating the instance; a Shop instance,
// whose template is active, is counted as soon as it is pre-created.
TEST_F(PoolTest, AnInactiveTemplateGivesInstancesThatActivateWhenAllocated) {
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Popup>();
    pool->AddToPool(hidden, 1);
    EXPECT_EQ(Popup::created, 0);
    SceneObject* instance = pool->Allocate(hidden);
    EXPECT_TRUE(instance->activeInHierarchy());
    EXPECT_EQ(Popup::created, 1);
}

TEST_F(PoolTest, InstancesDestroyedOutsideThePoolAreNeverHandedOut) {
    pool->AddToPool("GamePopups/Shop", 2);
    SceneObject* first = &kernel->transform().GetChild(0)->sceneObject();
    SceneObject* second = &kernel->transform().GetChild(1)->sceneObject();
    engine::DestroyImmediate(first);
    EXPECT_EQ(pool->Allocate("GamePopups/Shop"), second);

    // A handed-out instance destroyed by its scene is forgotten, and its release is harmless.
    Ref<SceneObject> gone = pool->Allocate("GamePopups/Shop");
    // Detaching comes first, so the pool cannot notice the loss merely by looking at its own
    // children.
    gone->transform().SetParent(nullptr);
    engine::Destroy(gone.Get());
    Frames(1);
    EXPECT_FALSE(gone);
    SceneObject* fresh = pool->Allocate("GamePopups/Shop");
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(Popup::created, 4);  // two pre-created, then one for each empty free list
}

namespace {
// Gives its own object back to the pool as it is destroyed, as a popup handle does.
class ReleaseOnDestroy : public engine::CopyableComponent<ReleaseOnDestroy> {
public:
    Ref<ObjectPool> pool;
    // This calls back into the pool in the middle of destruction. The Ref tests false once the
    // pool itself is gone, which keeps the call from reaching a dead pool when both are torn down.
    void OnDestroyed() override {
        if (pool) pool->Release(&sceneObject());
    }
};
}  // namespace

// At the moment of the callback the pool still counts the instance as allocated, so an ordinary
// release would put a dying object on the free list. The test demands that this does not happen,
// that no error is logged, and that the next allocation is alive and active.
TEST_F(PoolTest, AnInstanceReleasedWhileItIsDestroyedIsNotReused) {
    SceneObject* instance = pool->Allocate(Shop());
    instance->AddComponent<ReleaseOnDestroy>()->pool = pool;
    Ref<SceneObject> ref = instance;
    LogCapture log;
    engine::Destroy(instance);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
    SceneObject* next = pool->Allocate(Shop());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsAlive());
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(PoolTest, DebugPrintListsEachFreeList) {
    pool->AddToPool("GamePopups/Shop", 2);
    // The only Quit instance is in use, so its line reads 0, while both Shop instances are free
    // and give 2. Lines follow the order in which templates were entered and show the template's
    // name, not its path.
    pool->Allocate(Resources::LoadTemplate("GamePopups/Quit"));
    LogCapture log;
    pool->DebugPrint();
    const auto lines = log.Lines(engine::LogChannel::Message);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "============DebugPrint");
    EXPECT_EQ(lines[1], "=========Shop 2");
    EXPECT_EQ(lines[2], "=========Quit 0");
}

// The copy takes over none of the original's entries, yet it can still resolve a path and fill its
// own free list.
TEST_F(PoolTest, ACopiedPoolStartsEmpty) {
    pool->AddToPool("GamePopups/Shop", 1);
    auto* copy = engine::Instantiate(*pool);
    EXPECT_FALSE(copy->IsInPool("GamePopups/Shop"));
    copy->AddToPool("GamePopups/Shop", 1);
    EXPECT_TRUE(copy->IsInPool("GamePopups/Shop"));
}
