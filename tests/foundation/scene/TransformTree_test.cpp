// Walks, searches, paths, alignment, copies, snapshots and common ancestors over transform trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "foundation/scene/LCAFinder.h"
#include "foundation/scene/TransformExtensions.h"
#include "foundation/scene/TranslatedPosition.h"
#include "foundation/scene/TreeOperations.h"
#include "foundation/scene/TreeSnapshot.h"
#include "foundation/scene/TreeUtils.h"
#include "foundation/scene/TreeVisitor.h"
#include "platform/engine/Engine.h"

using namespace Zintar;
using engine::SceneObject;
using engine::Transform;

namespace {

// R with children A (child 0) and B (child 1); A has the child A1.
struct TreeTest : scenetest::SceneTest {
    // Members are initialised in declaration order, so a parent has to come before its children,
    // and A before B to become child 0. They are also built before SetUp runs, which means that
    // the reset there must leave existing scene objects alone.
    SceneObject* r = SceneObject::Create("R");
    SceneObject* a = SceneObject::Create("A", &r->transform());
    SceneObject* b = SceneObject::Create("B", &r->transform());
    SceneObject* a1 = SceneObject::Create("A1", &a->transform());
    // These references are bound once and must not be used after a test has destroyed the object
    // behind them.
    Transform& R = r->transform();
    Transform& A = a->transform();
    Transform& B = b->transform();
    Transform& A1 = a1->transform();

    static std::vector<std::string> Names(const Sequence<Transform*>& sequence) {
        std::vector<std::string> names;
        for (Transform* t : sequence) names.push_back(t->name());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<Transform*>& nodes) {
        std::vector<std::string> names;
        for (Transform* t : nodes) names.push_back(t ? t->name() : "<none>");
        return names;
    }
};

using Strings = std::vector<std::string>;

class Tagged : public engine::CopyableComponent<Tagged> {
public:
    explicit Tagged(std::string t) : tag(std::move(t)) {}
    std::string tag;
};
class OtherComponent : public engine::CopyableComponent<OtherComponent> {};

}  // namespace

TEST_F(TreeTest, RootAndChildren) {
    EXPECT_EQ(&TransformExtensions::GetRoot(A1), &R);
    // A node without a parent is its own root.
    EXPECT_EQ(&TransformExtensions::GetRoot(R), &R);
    EXPECT_EQ(Names(TransformExtensions::GetChildren(R)), (Strings{"A", "B"}));
    EXPECT_TRUE(TransformExtensions::GetChildren(B).ToVector().empty());
}

TEST_F(TreeTest, ChildrenAreReadAsTheWalkSteps) {
    auto children = TransformExtensions::GetChildren(R);
    auto it = children.begin();
    EXPECT_EQ((*it)->name(), "A");
    // The sequence asks for the next child at each step and holds no list made at the start. C
    // therefore turns up after B, even though it was added while the walk stood on A.
    SceneObject::Create("C", &R);  // added after the walk began
    ++it;
    EXPECT_EQ((*it)->name(), "B");
    ++it;
    ASSERT_NE(it, children.end());
    EXPECT_EQ((*it)->name(), "C");
    // A fresh enumeration starts again from the first child.
    EXPECT_EQ(Names(children), (Strings{"A", "B", "C"}));
}

TEST_F(TreeTest, EnumeratorsCannotBeRewound) {
    auto e = TransformExtensions::SelectSubtree(R).GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    // An enumerator runs forward once. To start again, code has to ask the sequence for a new one.
    EXPECT_THROW(e->Reset(), engine::NotSupportedError);
    EXPECT_THROW(TransformExtensions::GetChildren(R).GetEnumerator()->Reset(), engine::NotSupportedError);
}

TEST_F(TreeTest, FindNodeSearchesChildrenFirstToLastOnlyWhenRecursive) {
    EXPECT_EQ(TransformExtensions::FindNode(R, "A1", true), &A1);
    EXPECT_EQ(TransformExtensions::FindNode(R, "A1", false), nullptr);
    // The start node itself is compared even without recursion, which then limits the search to
    // that node. The next line shows that case matters.
    EXPECT_EQ(TransformExtensions::FindNode(R, "R", false), &R);
    EXPECT_EQ(TransformExtensions::FindNode(R, "a1", true), nullptr);
    // With two matches the plain pre-order one wins: A's subtree before B.
    SceneObject::Create("B", &A);
    EXPECT_EQ(TransformExtensions::FindNode(R, "B", true)->parent(), &A);
}

TEST_F(TreeTest, PathIndentsEachLevelByATab) {
    // The path begins at the root of the tree and ends at the given node, with one line per level
    // and a newline after the last one too.
    EXPECT_EQ(TransformExtensions::GetPath(A1), "R\n\tA\n\t\tA1\n");
    EXPECT_EQ(TransformExtensions::GetPath(R), "R\n");
}

TEST_F(TreeTest, SubtreeWalkIsPreOrderWithSiblingsLastFirst) {
    // The order is that of a stack: R is taken and A and B are pushed, B comes off first, then A,
    // whose child A1 follows. Code that needs siblings first to last must use another walk, such
    // as TreeVisitor.
    EXPECT_EQ(Names(TransformExtensions::SelectSubtree(R)), (Strings{"R", "B", "A", "A1"}));
    EXPECT_EQ(Names(TransformExtensions::DFS(R)), (Strings{"R", "B", "A", "A1"}));
    EXPECT_EQ(Names(TransformExtensions::SelectSubtree(B)), (Strings{"B"}));
}

TEST_F(TreeTest, SubtreeWalkSeesChangesMadeBetweenSteps) {
    auto walk = TransformExtensions::SelectSubtree(R);
    auto it = walk.begin();
    EXPECT_EQ((*it)->name(), "R");
    // Stepping on from R pushes A, B and C as they are now, so C comes off first. A is then
    // destroyed while still waiting on the stack; B follows, and the dead A is passed over
    // together with its child.
    SceneObject::Create("C", &R);  // R's children are read after R
    ++it;
    EXPECT_EQ((*it)->name(), "C");
    engine::DestroyImmediate(a);  // already on the stack: skipped
    std::vector<std::string> rest;
    for (++it; it != walk.end(); ++it) rest.push_back((*it)->name());
    EXPECT_EQ(rest, (Strings{"B"}));
}

TEST_F(TreeTest, ComponentsInSubtreeFollowTheWalkAndComponentOrder) {
    r->AddComponent<Tagged>("r1");
    r->AddComponent<OtherComponent>();
    r->AddComponent<Tagged>("r2");
    b->AddComponent<Tagged>("b");
    a1->AddComponent<Tagged>("a1");
    std::vector<std::string> tags;
    for (Tagged* t : TransformExtensions::GetComponentnsInSubtree<Tagged>(R)) tags.push_back(t->tag);
    // Within one object the components keep the order in which they were added, so r1 precedes r2
    // and the other type between them is skipped. Across objects the stack order applies, which
    // puts b before a1.
    EXPECT_EQ(tags, (Strings{"r1", "r2", "b", "a1"}));
    EXPECT_EQ(TransformExtensions::GetComponentnsInSubtree<Tagged>(A).ToVector().size(), 1u);
}

TEST_F(TreeTest, RemoveAllChildrenTakesEffectAtTheEndOfTheFrame) {
    EXPECT_EQ(&TransformExtensions::RemoveAllChildren(R), &R);
    // The children are only marked for destruction, so the count is still 2 until the frame ends.
    // Code that adds new children straight afterwards sees the old ones beside them.
    EXPECT_EQ(R.childCount(), 2);
    Frames(1);
    EXPECT_EQ(R.childCount(), 0);
    EXPECT_EQ(SceneObject::Find("A1"), nullptr);
    EXPECT_NE(SceneObject::Find("R"), nullptr);
}

TEST_F(TreeTest, AlignLocalToCopiesPlacementWhereChildCountsMatch) {
    SceneObject* s = SceneObject::Create("S");
    SceneObject* sa = SceneObject::Create("SA", &s->transform());
    SceneObject* sb = SceneObject::Create("SB", &s->transform());
    SceneObject::Create("SA1", &sa->transform());
    s->transform().SetLocalPosition({1, 2, 3});
    sa->transform().SetLocalScale({2, 2, 2});
    sb->transform().SetLocalEulerAngles({0, 0, 90});
    sa->transform().GetChild(0)->SetLocalPosition({7, 7, 7});

    // Nodes are paired by child index, so the differing names do not matter. Position, rotation
    // and scale are each set on a different source node to show that all three are copied.
    TransformExtensions::AlignLocalTo(R, s->transform());
    EXPECT_EQ(R.localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(A.localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_NEAR(B.localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(A1.localPosition(), (engine::Vector3{7, 7, 7}));
}

TEST_F(TreeTest, AlignLocalToStopsAtPairsWithDifferentChildCounts) {
    SceneObject* s = SceneObject::Create("S");
    SceneObject* only = SceneObject::Create("Only", &s->transform());
    s->transform().SetLocalPosition({5, 0, 0});
    only->transform().SetLocalPosition({9, 9, 9});
    // The roots have 2 and 1 children. The root's own placement is copied before the counts are
    // compared, so R moves to (5, 0, 0), but the walk goes no deeper and A keeps its zero
    // position.
    TransformExtensions::AlignLocalTo(R, s->transform());
    EXPECT_EQ(R.localPosition(), (engine::Vector3{5, 0, 0}));
    EXPECT_EQ(A.localPosition(), engine::Vector3::zero());
}

TEST_F(TreeTest, EulerTourVisitsANodeOncePlusOncePerChild) {
    // A node is written on arrival and again after each child returns. R has two children and
    // appears three times, A has one and appears twice, and a leaf appears once.
    EXPECT_EQ(Names(TreeUtils::GetEulerianPath(R)), (Strings{"R", "A", "A1", "A", "R", "B", "R"}));
    EXPECT_EQ(Names(TreeUtils::GetEulerianPath(B)), (Strings{"B"}));
    std::vector<Transform*> path{&B};
    // The tour is appended to the caller's vector, so the B that was already there stays in front.
    TreeUtils::EulerTour(path, A);
    EXPECT_EQ(Names(path), (Strings{"B", "A", "A1", "A"}));
}

TEST_F(TreeTest, CloneCopiesTheSubtreeAndOptionallyTheName) {
    R.SetPosition({3, 0, 0});
    Transform* copy = TreeOperations::Clone(&A, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "A(Clone)");
    EXPECT_EQ(copy->parent(), nullptr);
    // The copy has no parent but keeps the world position of the source: A stands at local zero
    // under R at x = 3, and the copy stands at x = 3 by itself.
    EXPECT_EQ(copy->position(), (engine::Vector3{3, 0, 0}));
    EXPECT_EQ(copy->GetChild(0)->name(), "A1");
    EXPECT_EQ(TreeOperations::Clone(&A, true)->name(), "A");
    EXPECT_EQ(TreeOperations::Clone(nullptr, true), nullptr);
}

TEST_F(TreeTest, VisitorSeesEveryNodeWhateverItAnswers) {
    std::vector<std::string> seen;
    // The answer of false neither stops the walk nor skips a subtree. Siblings come first to last
    // here, the reverse of SelectSubtree.
    TreeVisitor::Visit(R, [&](Transform& t) {
        seen.push_back(t.name());
        return false;
    });
    EXPECT_EQ(seen, (Strings{"R", "A", "A1", "B"}));
}

TEST(TranslatedPositionTest, FinalPositionIsTheSum) {
    TranslatedPosition p({1, 2, 3}, {10, 20, 30});
    EXPECT_EQ(p.Position(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(p.Translation(), (engine::Vector3{10, 20, 30}));
    EXPECT_EQ(p.FinalPosition(), (engine::Vector3{11, 22, 33}));
}

TEST_F(TreeTest, SnapshotAnswersByNameAndPrints) {
    TreeSnapshot snapshot(R);
    EXPECT_EQ(snapshot.Root(), &R);
    EXPECT_EQ(snapshot.SceneObject(), r);
    EXPECT_EQ(snapshot.Name(), "R");
    ASSERT_NE(snapshot["A"], nullptr);
    EXPECT_EQ(snapshot["A"]->Root(), &A);
    ASSERT_NE((*snapshot["A"])["A1"], nullptr);
    // The index operator looks at direct children only, so A1 has to be reached through A.
    // Contains searches the whole snapshot below the node it is called on, which is why it finds
    // A1 from R but not from B.
    EXPECT_EQ(snapshot["A1"], nullptr);
    EXPECT_TRUE(snapshot.Contains(&A1));
    EXPECT_TRUE(snapshot.Contains("A1"));
    EXPECT_FALSE(snapshot.Contains("X"));
    EXPECT_FALSE(snapshot.Contains(static_cast<const Transform*>(nullptr)));
    EXPECT_FALSE(snapshot["B"]->Contains(&A1));
    EXPECT_EQ(snapshot.ToString(), " R\n\t A\n\t\t A1\n\t B\n");
    EXPECT_EQ(TreeSnapshot::Print("\t", *snapshot["A"]), "\t A\n\t\t A1\n");
}

TEST_F(TreeTest, SnapshotIsFrozenButReadsTheRootNameLive) {
    TreeSnapshot snapshot(R);
    SceneObject* late = SceneObject::Create("Late", &A);
    // The set of nodes is fixed when the snapshot is built, so a later child of A is unknown to
    // it. The root's name, in contrast, is read from the living object at each call.
    EXPECT_FALSE(snapshot.Contains(&late->transform()));
    EXPECT_EQ(snapshot["A"]->Children().size(), 1u);
    r->SetName("Renamed");
    EXPECT_EQ(snapshot.Name(), "Renamed");
    EXPECT_EQ(snapshot.ToString().substr(0, 9), " Renamed\n");
    engine::DestroyImmediate(r);
    // Once the object is destroyed there is no name left to read, so it is empty, and both
    // accessors return null instead of a dead pointer.
    EXPECT_EQ(snapshot.Name(), "");
    EXPECT_EQ(snapshot.Root(), nullptr);
    EXPECT_EQ(snapshot.SceneObject(), nullptr);
}

TEST_F(TreeTest, SameNameSiblingsKeepTheLaterOneAtTheFirstPosition) {
    SceneObject* p = SceneObject::Create("P");
    SceneObject* x1 = SceneObject::Create("x", &p->transform());
    SceneObject* under = SceneObject::Create("under", &x1->transform());
    SceneObject::Create("y", &p->transform());
    SceneObject* x2 = SceneObject::Create("x", &p->transform());
    // Children are kept by name. The second x replaces the first but takes over its place at index
    // 0, ahead of y. The replaced node leaves with its whole subtree, so neither x1 nor its child
    // is found, by object or by name.
    TreeSnapshot snapshot(p->transform());
    ASSERT_EQ(snapshot.Children().size(), 2u);
    EXPECT_EQ(snapshot.Children()[0]->Root(), &x2->transform());
    EXPECT_EQ(snapshot.Children()[1]->Name(), "y");
    EXPECT_FALSE(snapshot.Contains(&x1->transform()));
    EXPECT_FALSE(snapshot.Contains(&under->transform()));
    EXPECT_FALSE(snapshot.Contains("under"));
    EXPECT_TRUE(snapshot.Contains(&x2->transform()));
    EXPECT_EQ(snapshot.ToString(), " P\n\t x\n\t y\n");
}

namespace {

// R: A (A1, A2 (A2a)), B (B1), C
struct LcaTest : scenetest::SceneTest {
    SceneObject* r = SceneObject::Create("R");
    // Each pointer is used to create the nodes declared after it, so these lines cannot be
    // reordered freely. The order also fixes the child indices that the expected tour relies on.
    Transform* R = &r->transform();
    Transform* A = Child(R, "A");
    Transform* A1 = Child(A, "A1");
    Transform* A2 = Child(A, "A2");
    Transform* A2a = Child(A2, "A2a");
    Transform* B = Child(R, "B");
    Transform* B1 = Child(B, "B1");
    Transform* C = Child(R, "C");
    static Transform* Child(Transform* parent, const char* name) {
        return &SceneObject::Create(name, parent)->transform();
    }
};

}  // namespace

TEST_F(LcaTest, FindsTheDeepestCommonAncestor) {
    LCAFinder finder(*R);
    struct Case {
        Transform* a;
        Transform* b;
        Transform* expected;
    };
    // The pairs cover both argument orders, a node with its own ancestor, a node with itself, and
    // nodes of unequal depth. A1 and A2a, for example, meet at A, since A2a lies below A2 and A1
    // does not.
    const Case cases[] = {
        {A, A1, A}, {A1, A, A},    {A1, A2, A}, {A1, A2a, A}, {A2a, A1, A}, {A2a, B1, R},
        {B1, C, R}, {A2a, A2, A2}, {R, A2a, R}, {B, B, B},    {C, R, R},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finder.FindLCA(c.a, c.b), c.expected) << c.a->name() << " & " << c.b->name();
}

TEST_F(LcaTest, NodesOutsideTheTreeGiveNone) {
    LCAFinder finder(*R);
    Transform* stranger = &SceneObject::Create("Stranger")->transform();
    // This node hangs under A in the scene, but the finder was built before it existed and so
    // treats it as outside.
    Transform* late = Child(A, "Late");
    EXPECT_EQ(finder.FindLCA(A1, stranger), nullptr);
    EXPECT_EQ(finder.FindLCA(stranger, A1), nullptr);
    // Membership counts even when both arguments are equal: a stranger is not reported as its own
    // ancestor.
    EXPECT_EQ(finder.FindLCA(stranger, stranger), nullptr);
    EXPECT_EQ(finder.FindLCA(late, A1), nullptr);
    EXPECT_EQ(finder.FindLCA(nullptr, A1), nullptr);
    EXPECT_EQ(finder.FindLCA(B1, nullptr), nullptr);
}

TEST_F(LcaTest, ManyNodesFoldPairwise) {
    LCAFinder finder(*R);
    Transform* stranger = &SceneObject::Create("Stranger")->transform();
    EXPECT_EQ(finder.FindLCA(), nullptr);
    EXPECT_EQ(finder.FindLCA({}), nullptr);
    // A single node is returned as it is, without a check that it belongs to the tree. With two or
    // more nodes the check applies and a stranger makes the result null.
    EXPECT_EQ(finder.FindLCA({stranger}), stranger);
    EXPECT_EQ(finder.FindLCA({A1}), A1);
    EXPECT_EQ(finder.FindLCA({A1, A2a, A2}), A);
    // The result of each pair goes into the next one: A1 and A2a give A, then A and B1 give R. A
    // null result carries through to the end, so a stranger in any place spoils the answer.
    EXPECT_EQ(finder.FindLCA({A1, A2a, B1}), R);
    EXPECT_EQ(finder.FindLCA({stranger, A1, A2}), nullptr);
    EXPECT_EQ(finder.FindLCA({A1, stranger, A2}), nullptr);
}

TEST_F(LcaTest, EulerianPathListsTheTourLazily) {
    LCAFinder finder(*R);
    std::vector<std::string> names;
    for (Transform* t : finder.EulerianPath()) names.push_back(t->name());
    EXPECT_EQ(names,
              (Strings{"R", "A", "A1", "A", "A2", "A2a", "A2", "A", "R", "B", "B1", "B", "R", "C", "R"}));
    // The tour has one entry per node plus one for each return from a child: 8 nodes and 7 edges
    // give 15.
    EXPECT_EQ(finder.EulerianPath().ToVector().size(), 2u * 8 - 1);
}

TEST_F(LcaTest, ALoneRootIsItsOwnAncestor) {
    Transform* alone = &SceneObject::Create("Alone")->transform();
    LCAFinder finder(*alone);
    EXPECT_EQ(finder.EulerianPath().ToVector(), (std::vector<Transform*>{alone}));
    EXPECT_EQ(finder.FindLCA(alone, alone), alone);
    EXPECT_EQ(TransformExtensions::SelectSubtree(*alone).ToVector(), (std::vector<Transform*>{alone}));
}

TEST_F(LcaTest, DestroyedNodesAreOutside) {
    LCAFinder finder(*R);
    // This destroys A2a along with A2. From here on both pointers may only be handed to the finder
    // as values and must not be read through. Pairs that do not involve the destroyed nodes are
    // still answered.
    engine::DestroyImmediate(&A2->sceneObject());
    EXPECT_EQ(finder.FindLCA(A1, B1), R);
    // A2a went with its parent; its former address is not answered for.
    EXPECT_EQ(finder.FindLCA(A1, A2a), nullptr);
}
