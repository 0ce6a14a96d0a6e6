// 2D shapes: placement by the transform, point and ray queries with their
// order and masks, empty shapes, and trigger contacts in the fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

// The default equals the fixed step that the contact tests set, so there one frame is one round of
// trigger messages.
void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) Engine::Instance().Tick(dt);
}

// Makes an object with one collider, passing the remaining arguments to the collider's
// constructor. The object is placed first, so the collider starts at its position. The pointer
// belongs to the scene.
template <class T, class... Args>
T* Shape(const std::string& name, Vector3 at, Args&&... args) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(at);
    return o->AddComponent<T>(std::forward<Args>(args)...);
}

// Keeps the order of the list, so comparing names checks the order of the results as well.
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (auto* c : colliders) out.push_back(c->name());
    return out;
}

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->name());
    return out;
}

// The watcher's cone: apex at the origin, opening down.
std::vector<Vector2> Cone() { return {{0, 0}, {-10, -20}, {10, -20}}; }

// Records what a trigger's object hears.
class Ear : public Component, public TriggerListener2D {
public:
    // The log is shared by several listeners, so its lines also show who was told first.
    explicit Ear(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void OnTriggerEnter2D(Collider2D& other) override { Add("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Add("stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Add("exit", other); }

private:
    // The listener's own object comes first: "zone enter walker" is what the zone heard.
    void Add(const char* what, Collider2D& other) { log_->push_back(name() + " " + what + " " + other.name()); }
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace

TEST(Shapes, PointsFollowTheTransformOfEachKind) {
    auto* box = Shape<BoxCollider2D>("box", {10, 0, 5}, Vector2{4, 2});
    // The turned box covers x 9..11 and y -2..2. The point (11.5, 0) would lie inside the unturned
    // one, which reached x = 12, so it tells the two apart.
    box->transform().SetEulerAngles({0, 0, 90});  // now 2 wide, 4 tall
    auto* circle = Shape<CircleCollider2D>("circle", {0, 10, 0}, 1.0f);
    circle->transform().SetLocalScale({0.5f, 3, 1});  // radius by the larger scale: 3
    // An L: concave, so cut into triangles.
    auto* ell = Shape<PolygonCollider2D>("ell", {-10, 0, 0},
                                         std::vector<Vector2>{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    // Moves the inner corner of the L from (-10, 0) to (-9, 1): the arms cover x -9..-5, y 1..2
    // and x -9..-8, y 1..5. Without the offset (-5.5, 1.5) would be outside.
    ell->offset = {1, 1};
    struct Case {
        Collider2D* collider;
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {box, {10.9f, 1.9f}, true},  {box, {11.5f, 0}, false},  {circle, {3, 10}, true},  // on the outline
        {circle, {0, 12.9f}, true},  {circle, {2.5f, 10}, true}, {circle, {0, 13.2f}, false},
        {ell, {-5.5f, 1.5f}, true},  {ell, {-8.5f, 4.5f}, true}, {ell, {-6.5f, 3.5f}, false},  // the notch
        {ell, {-10.5f, 1.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside) << c.collider->name() << " " << ToString(c.point);
        // The three shapes lie apart, so a query of the whole world finds the same shape as asking
        // it directly, or else not this one.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == c.collider, c.inside) << ToString(c.point);
    }
    // The bounds are those of the turned shape, with width and height exchanged; their depth comes
    // from the transform.
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    EXPECT_NEAR(b.size.x, 2, 1e-4);
    EXPECT_NEAR(b.size.y, 4, 1e-4);
    EXPECT_FLOAT_EQ(b.center.z, 5);
}

// Boxes meeting is enough only for rectangles along the axes, or a shape
// wholly inside one; a rotated box, a circle or a box turned by its parent
// whose bounds meet another's must still be tested as shapes.
TEST(Shapes, OverlapsOfBoxesAlongTheAxesAndOfShapesWhoseBoundsMeet) {
    auto* wide = Shape<BoxCollider2D>("wide", {0, 0, 0}, Vector2{4, 2});  // x -2..2, y -1..1
    struct Case {
        const char* what;
        // A function, so that a shape comes into being when its case is run and is gone before the
        // next one.
        std::function<Collider2D*()> make;
        bool overlaps;
    };
    // The expected values follow from distances, not bounds. The circle off the corner is
    // hypot(0.6, 0.6) = 0.85 from the corner (2, 1), more than its radius of 0.8, although its
    // bounds reach over that corner.
    const Case cases[] = {
        {"a box sharing an edge", [] { return Shape<BoxCollider2D>("b", {3, 0, 0}, Vector2{2, 2}); }, true},
        {"a box sharing a corner", [] { return Shape<BoxCollider2D>("b", {3, 2, 0}, Vector2{2, 2}); }, true},
        {"a box just apart", [] { return Shape<BoxCollider2D>("b", {3.01f, 0, 0}, Vector2{2, 2}); }, false},
        {"a turned box off the corner",
         [] {
             // Turned by 45 degrees, the box reaches 1.41 along each axis, so its bounds start at
             // (1.69, 0.69) and cover the corner (2, 1). Its slanted edge stays clear: the corner
             // is 1.1 + 1.1 = 2.2 away by summed axes, beyond 1.41.
             auto* b = Shape<BoxCollider2D>("b", {3.1f, 2.1f, 0}, Vector2{2, 2});
             b->transform().SetEulerAngles({0, 0, 45});
             return b;
         },
         false},
        {"a turned box inside",
         [] {
             // Reaches at most 0.36 from its centre, so it lies wholly within the wide box at
             // whatever angle.
             auto* b = Shape<BoxCollider2D>("b", {0.5f, 0, 0}, Vector2{0.5f, 0.5f});
             b->transform().SetEulerAngles({0, 0, 30});
             return b;
         },
         true},
        {"a circle off the corner", [] { return Shape<CircleCollider2D>("b", {2.6f, 1.6f, 0}, 0.8f); }, false},
        {"a circle inside", [] { return Shape<CircleCollider2D>("b", {0, 0, 0}, 0.5f); }, true},
        {"a box turned by its parent, off the corner",
         [] {
             // The same place and angle as the turned box above, but the child's own rotation is
             // zero. A test that looked at the local angle alone would take it for a box along the
             // axes.
             auto* parent = SceneObject::Create("parent");
             parent->transform().SetPosition({3.1f, 2.1f, 0});
             parent->transform().SetEulerAngles({0, 0, 45});
             auto* child = SceneObject::Create("b", &parent->transform());
             return static_cast<Collider2D*>(child->AddComponent<BoxCollider2D>(Vector2{2, 2}));
         },
         false},
        {"an L whose notch holds the box's corner",
         [] {
             // The arms cover x 3..4 and y 2..3, while the wide box ends at x = 2 and y = 1. The
             // bounds of the L begin at (1, 0) and do overlap it.
             return Shape<PolygonCollider2D>(
                 "b", {0, 0, 0}, std::vector<Vector2>{{3, 0}, {4, 0}, {4, 3}, {1, 3}, {1, 2}, {3, 2}});
         },
         false},
    };
    for (const auto& c : cases) {
        Collider2D* other = c.make();
        // Asked from both sides, because the answer must not depend on which shape is asked.
        EXPECT_EQ(wide->Overlaps(*other), c.overlaps) << c.what;
        EXPECT_EQ(other->Overlaps(*wide), c.overlaps) << c.what;
        // Starts from the root because one case hangs its box below a parent, which would
        // otherwise stay in the scene. The pointer other is invalid afterwards.
        DestroyImmediate(&other->transform().root().sceneObject());
    }
}

// A shape follows every change up its chain of parents: a move, a turn or a
// scale of an ancestor, and a move to another parent.
TEST(Shapes, AShapeFollowsItsAncestors) {
    auto* top = SceneObject::Create("top");
    auto* middle = SceneObject::Create("middle", &top->transform());
    auto* other = SceneObject::Create("other");
    other->transform().SetPosition({-20, 0, 0});
    auto* leaf = SceneObject::Create("leaf", &middle->transform());
    leaf->transform().SetLocalPosition({1, 0, 0});
    auto* box = leaf->AddComponent<BoxCollider2D>(Vector2{1, 1});
    // Asking before the first change matters: an outline worked out here and kept too long would
    // give wrong answers in the checks that follow.
    EXPECT_TRUE(box->OverlapPoint({1, 0}));
    top->transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(box->OverlapPoint({11, 0}));
    EXPECT_FALSE(box->OverlapPoint({1, 0}));
    // The leaf's offset of (1, 0) from the middle object turns into (0, 1), which puts the box at
    // (10, 1).
    middle->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(box->OverlapPoint({10, 1}));
    EXPECT_FALSE(box->OverlapPoint({11, 0}));
    // Scales the offset as well as the box: the centre moves to (10, 3) and the side grows to 3,
    // so the box reaches up to y = 4.5.
    top->transform().SetLocalScale({3, 3, 1});
    EXPECT_TRUE(box->OverlapPoint({10, 4.4f}));
    // With false the leaf keeps its local position (1, 0) instead of its place in the world, so
    // below the object at x = -20 it lands at x = -19. The old parents' turn and scale no longer
    // apply.
    leaf->transform().SetParent(&other->transform(), false);
    EXPECT_TRUE(box->OverlapPoint({-19, 0}));
    EXPECT_FALSE(box->OverlapPoint({10, 3}));
}

TEST(Shapes, AShapeWithoutAreaOverlapsAndIsHitByNothing) {
    // Large enough to cover the shapes below, and a trigger, so one that still counted as having
    // area would make a contact.
    auto* probe = Shape<BoxCollider2D>("probe", {0, 0, 0}, Vector2{40, 40});
    probe->isTrigger = true;
    // Different ways to have no usable area: a side or radius of zero, points in one line, too few
    // points, a triangle of 0.0000005 square units, and an outline that crosses itself at (1, 1).
    std::vector<Collider2D*> empties{
        Shape<BoxCollider2D>("flat box", {0, 0, 0}, Vector2{3, 0}),
        Shape<CircleCollider2D>("dot", {0, 0, 0}, 0.0f),
        Shape<PolygonCollider2D>("line", {0, 0, 0}, std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}),
        Shape<PolygonCollider2D>("two points", {0, 0, 0}, std::vector<Vector2>{{0, 0}, {1, 1}}),
        Shape<PolygonCollider2D>("speck", {0, 0, 0}, std::vector<Vector2>{{0, 0}, {0.001f, 0}, {0, 0.001f}}),
        Shape<PolygonCollider2D>("bow tie", {0, 0, 0}, std::vector<Vector2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}),
        Shape<PolygonCollider2D>("closed cone", {0, 0, 0}, Cone()),
    };
    // The cone has a proper outline but is squeezed to zero width by its transform, so emptiness
    // has to be judged after scaling.
    empties.back()->transform().SetLocalScale({0, 0.8f, 1});
    auto log = std::make_shared<std::vector<std::string>>();
    // Listeners on the empty shapes would record a contact if one were made.
    for (auto* e : empties) e->sceneObject().AddComponent<Ear>(log);
    Frames(3);
    for (auto* e : empties) {
        EXPECT_FALSE(e->takesPart()) << e->name();
        EXPECT_FALSE(e->Overlaps(*probe)) << e->name();
        EXPECT_FALSE(e->OverlapPoint({0.5f, 0.2f})) << e->name();
        // An empty shape reports default bounds, not a box of zero size at its position.
        EXPECT_EQ(e->bounds(), Bounds{}) << e->name();
    }
    // The ray starts inside the probe and passes the empty shapes, and just the probe answers.
    EXPECT_EQ(Names(Physics2D::RaycastAll({1, -5}, {0, 1})), std::vector<std::string>{"probe"});
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.2f})), std::vector<std::string>{"probe"});
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(Physics2D::contactCount(), 0u);
}

TEST(Shapes, DisabledCollidersAndInactiveObjectsTakeNoPart) {
    auto* box = Shape<BoxCollider2D>("box", {0, 0, 0});
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // A disabled collider answers like one without a shape. Once it is enabled again, its bounds
    // are back without further calls.
    EXPECT_EQ(box->bounds(), Bounds{});
    box->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    EXPECT_NEAR(box->bounds().size.x, 1, 1e-5);
    auto* parent = SceneObject::Create("parent");
    box->transform().SetParent(&parent->transform());
    // The box's object and collider are themselves still switched on; being below an inactive
    // parent is enough to take them out.
    parent->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({0, -3}, {0, 1}));
}

TEST(Shapes, RaysListHitsNearestFirstAndEqualDistancesInTheOrderMade) {
    LayerMask::SetLayerName(8, "TouchAreas");
    LayerMask::SetLayerName(9, "Obstacles");
    // Made first but placed last along the ray, so the order made and the order by distance cannot
    // be confused.
    auto* far = Shape<BoxCollider2D>("far", {0, 6, 0});
    auto* near = Shape<CircleCollider2D>("near", {0, 2, 0});
    auto* wall = Shape<BoxCollider2D>("wall", {0, 4, 0}, Vector2{4, 1});
    wall->sceneObject().SetLayer(9);
    far->sceneObject().SetLayer(8);
    near->sceneObject().SetLayer(8);
    (void)far;

    // The direction has length 2, yet the distances below are in world units: the circle at y = 2
    // with radius 0.5 is hit at 1.5.
    auto hits = Physics2D::RaycastAll({0, 0}, {0, 2});
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "wall", "far"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4);
    EXPECT_NEAR(hits[0].point.y, 1.5f, 1e-4);
    EXPECT_NEAR(hits[0].normal.y, -1, 1e-4);
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4);
    // The fraction is the distance over the ray's length, and an endless ray counts as 100000
    // long: 5.5 / 100000 times 100000 gives 5.5 again.
    EXPECT_NEAR(hits[2].fraction * 1e5f, 5.5f, 1e-2);  // an unbounded ray still ends somewhere

    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {0, 1}, Physics2D::Infinity, LayerMask::GetMask({"TouchAreas"}))),
              (std::vector<std::string>{"near", "far"}));
    // The wall begins at 3.5 and is within reach; the far box begins at 5.5 and is not.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {0, 1}, 3.6f)), (std::vector<std::string>{"near", "wall"}));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider, near);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}));

    // Starting inside: distance 0, the normal against the ray.
    auto inside = Physics2D::Raycast({0, 2}, {1, 0});
    EXPECT_EQ(inside.collider, near);
    EXPECT_FLOAT_EQ(inside.distance, 0);
    EXPECT_NEAR(inside.normal.x, -1, 1e-5);

    // A zero direction is a point query: all at distance 0, in the order made.
    auto* overlay = Shape<BoxCollider2D>("overlay", {0, 6, 0}, Vector2{2, 2});
    auto* under = Shape<BoxCollider2D>("under", {0, 6.2f, 0});
    (void)overlay;
    (void)under;
    // The boxes cover (0, 6) alike, so distance cannot rank them. far leads since it was made
    // before the other two.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 6}, {0, 0}, 0.01f)), (std::vector<std::string>{"far", "overlay", "under"}));
    // The mask leaves the wall, which ends at y = 4.5 and does not cover the point, so the list is
    // empty.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 6}, {0, 0}, 0.01f, LayerMask::GetMask({"Obstacles"}))),
              std::vector<std::string>{});
    // A value that is not a number, in the origin or as the length, gives no hit instead of an
    // arbitrary one.
    EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {0, 1}));
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 1}, NAN).empty());
}

TEST(Shapes, TheConeCatchesWhatItPointsAtWhileItHasWidth) {
    auto* beam = SceneObject::Create("beam");
    beam->transform().SetPosition({0, 8.5f, 0});
    auto* coneObject = SceneObject::Create("cone", &beam->transform());
    auto* cone = coneObject->AddComponent<PolygonCollider2D>(Cone());
    cone->isTrigger = true;
    // Scaled to 3 units either side at a depth of 16, the cone opens about 10.6 degrees each way.
    // The hero stands about 20 degrees off, so the beam must be turned to catch it.
    coneObject->transform().SetLocalScale({0.3f, 0.8f, 1});
    auto* hero = Shape<CircleCollider2D>("hero", {3.5f, -1, 0}, 0.4f);
    // About 20 degrees off straight down, towards +x.
    const float towardsHero = std::atan2(3.5f, 9.5f) * 180 / 3.14159265f;
    struct Case {
        float angle;
        float width;
        bool caught;
    };
    // A positive angle turns the beam towards +x, so the mirrored one misses. Width 0 and width
    // 0.00001 miss even when aimed straight at the hero: so thin a cone counts as having no area.
    const Case cases[] = {{0, 0.3f, false},       {towardsHero, 0.3f, true}, {-towardsHero, 0.3f, false},
                          {towardsHero, 0, false}, {60, 0.3f, false},        {towardsHero, 1e-5f, false}};
    for (const auto& c : cases) {
        // The turn is set on the parent and the width on the child, so the cone is narrowed along
        // its own axis first and turned afterwards.
        beam->transform().SetLocalEulerAngles({0, 0, c.angle});
        coneObject->transform().SetLocalScale({c.width, 0.8f, 1});
        EXPECT_EQ(cone->Overlaps(*hero), c.caught) << c.angle << " width " << c.width;
        // The hero is the one other collider in the scene, so the query must give the same answer
        // as the direct test.
        EXPECT_EQ(Names(Physics2D::OverlapCollider(*cone)),
                  c.caught ? std::vector<std::string>{"hero"} : std::vector<std::string>{});
    }
}

TEST(Shapes, TriggersHearEnterThenStayEachStepThenExit) {
    // Equal to the default of Frames, so a frame runs one fixed step and the number of stay
    // messages can be counted exactly.
    Time::SetFixedDeltaTime(0.02f);
    auto log = std::make_shared<std::vector<std::string>>();
    auto* zone = Shape<BoxCollider2D>("zone", {0, 0, 0}, Vector2{2, 2});
    zone->isTrigger = true;
    zone->sceneObject().AddComponent<Ear>(log);
    auto* walker = Shape<CircleCollider2D>("walker", {5, 0, 0}, 0.5f);
    walker->sceneObject().AddComponent<Ear>(log);
    auto* wall = Shape<BoxCollider2D>("wall", {5, 0, 0});  // solid on solid: no contact with the walker
    (void)wall;

    Frames(2);
    EXPECT_EQ(*log, (std::vector<std::string>{}));
    // The circle's left edge is now at 0.7, inside the zone, which ends at x = 1, while its centre
    // is still outside.
    walker->transform().SetPosition({1.2f, 0, 0});
    Frames(1);
    // The zone was made first and hears first. The step that begins a contact gives an enter and
    // no stay.
    EXPECT_EQ(*log, (std::vector<std::string>{"zone enter walker", "walker enter zone"}));
    log->clear();
    Frames(2);
    EXPECT_EQ(*log, (std::vector<std::string>{"zone stay walker", "walker stay zone", "zone stay walker",
                                              "walker stay zone"}));
    log->clear();

    // Nothing while time stands still, even when the contact ends meanwhile.
    Time::SetTimeScale(0);
    // Contacts are looked at in fixed steps, and none run at scale 0. The exit is therefore told
    // in the first step after time moves again.
    walker->transform().SetPosition({5, 0, 0});
    Frames(5);
    EXPECT_TRUE(log->empty());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"zone exit walker", "walker exit zone"}));
    log->clear();

    // A collider that stops taking part ends the contact; its inactive side hears nothing.
    walker->transform().SetPosition({0.5f, 0, 0});
    Frames(1);
    log->clear();
    walker->sceneObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"zone exit walker"}));
    log->clear();
    walker->sceneObject().SetActive(true);
    Frames(1);
    // Coming back counts as a new contact: both sides hear an enter, not a stay.
    EXPECT_EQ(*log, (std::vector<std::string>{"zone enter walker", "walker enter zone"}));
    log->clear();
    // Destroyed: the contact ends without an exit.
    DestroyImmediate(&walker->sceneObject());
    Frames(2);
    EXPECT_TRUE(log->empty());
    // The pair must also be gone from the engine's own list, not just silent.
    EXPECT_EQ(Physics2D::contactCount(), 0u);
}

// Contacts are reported pair by pair in the order their colliders were made,
// wherever the colliders lie; two colliders of one object make no contact.
TEST(Shapes, ContactsComeInTheOrderTheCollidersWereMade) {
    Time::SetFixedDeltaTime(0.02f);
    auto log = std::make_shared<std::vector<std::string>>();
    // Made right to left along a row, each touching its neighbours.
    auto* east = Shape<BoxCollider2D>("east", {4, 0, 0}, Vector2{2.5f, 1});
    // Reaches x 0.75..3.25, overlapping the east box, which begins at 2.75, and the circle, which
    // ends at 1. It stays solid, so its contacts come from its neighbours being triggers.
    auto* middle = Shape<BoxCollider2D>("middle", {2, 0, 0}, Vector2{2.5f, 1});
    auto* west = Shape<CircleCollider2D>("west", {0, 0, 0}, 1.0f);
    for (Collider2D* c : std::vector<Collider2D*>{east, middle, west}) c->sceneObject().AddComponent<Ear>(log);
    east->isTrigger = true;
    west->isTrigger = true;
    // A second collider on the middle object, over the east one: one contact with east, none with its own object.
    auto* wing = middle->sceneObject().AddComponent<BoxCollider2D>(Vector2{6, 1});
    // As a trigger overlapping the solid box of its own object, it would make a contact there if
    // the shared object did not rule it out.
    wing->isTrigger = true;
    Frames(1);
    // The wing bears its object's name, so its lines look like those of the middle box. In the
    // last pair west is named first, because the circle was made before the wing.
    EXPECT_EQ(*log, (std::vector<std::string>{"east enter middle", "middle enter east", "east enter middle",
                                              "middle enter east", "middle enter west", "west enter middle",
                                              "west enter middle", "middle enter west"}));
    // east-middle, east-wing, middle-west, west-wing (the wing was made last)
    EXPECT_EQ(Physics2D::contactCount(), 4u);
}

// The trigger pass against every pair tried by hand, in crowds that strain its
// grid: boxes on quarter steps (so edges often just touch), circles, cones
// spread over a room; one collider far away (cells stretched); colliders
// larger than many cells (the floor, the cone); two on one object; and a crowd
// in a single row (a grid of one row).
TEST(Shapes, TheTriggerPassFindsEveryOverlapOfACrowdOnce) {
    Time::SetFixedDeltaTime(0.02f);
    // A fixed seed gives the same crowd on every run, since the standard defines the sequence of
    // this generator.
    std::mt19937 random(42);
    // Gives 0 up to range - 0.25 in steps of 0.25, for example 0..2.75 for 3. Quarters are exact
    // in a float, so edges meant to touch really do. The remainder is used directly because
    // standard distributions may differ between libraries.
    auto quarter = [&](int range) { return static_cast<float>(random() % static_cast<unsigned>(range * 4)) / 4.0f; };
    for (const bool row : {false, true}) {
        // Each crowd starts in an empty scene; colliders left from the first would add contacts
        // missing from the expected set.
        Engine::ResetForTests();
        auto log = std::make_shared<std::vector<std::string>>();
        std::vector<Collider2D*> all;
        for (int i = 0; i < 300; ++i) {
            const std::string name = "c" + std::to_string(i);
            const Vector3 at{quarter(60), row ? 0.0f : quarter(40), 0};
            Collider2D* c = nullptr;
            if (i % 3 == 0)
                c = Shape<BoxCollider2D>(name, at, Vector2{0.5f + quarter(3), 0.5f + quarter(3)});
            else if (i % 3 == 1)
                c = Shape<CircleCollider2D>(name, at, 0.25f + quarter(1));
            else
                c = Shape<PolygonCollider2D>(name, at, std::vector<Vector2>{{0, 0}, {-1, -2}, {1, -2}});
            // A mix of triggers and solids, so that pairs of two solids, which must be passed
            // over, occur too.
            c->isTrigger = random() % 2 == 0;
            all.push_back(c);
        }
        all.push_back(Shape<BoxCollider2D>("floor", {30, 20, 0}, Vector2{60, 40}));
        all.push_back(Shape<PolygonCollider2D>("beam", {30, 30, 0}, Cone()));
        all.back()->isTrigger = true;
        all.push_back(Shape<CircleCollider2D>("far", {5000, -3000, 0}, 1.0f));
        all.back()->isTrigger = true;
        // Lies on the object of c3, so that object now has two colliders under one name.
        all.push_back(all[3]->sceneObject().AddComponent<BoxCollider2D>(Vector2{4, 4}));
        all.back()->isTrigger = true;
        // Asks first because c3 carries two colliders. A second listener there would write its
        // contacts twice.
        for (Collider2D* c : all)
            if (!c->sceneObject().GetComponent<Ear>()) c->sceneObject().AddComponent<Ear>(log);

        // A multiset, since both colliders of c3 can touch the same neighbour and give the same
        // pair of names twice.
        std::multiset<std::pair<std::string, std::string>> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Collider2D& a = *all[i];
                const Collider2D& b = *all[j];
                // The rule for a contact, spelled out by hand: different objects, at least one
                // trigger, and shapes that overlap.
                if (&a.sceneObject() == &b.sceneObject() || !(a.isTrigger || b.isTrigger) || !a.Overlaps(b)) continue;
                // Puts the two names in alphabetical order, matching the order in which the heard
                // pairs are stored.
                expected.insert(std::minmax(a.name(), b.name()));
            }
        // A single step on a fresh scene, so the log can hold nothing but enter lines; the loop
        // stops at a line of another kind.
        Frames(1);
        std::multiset<std::pair<std::string, std::string>> heard;
        for (const std::string& line : *log) {
            const auto first = line.find(" enter ");
            ASSERT_NE(first, std::string::npos) << line;
            // Seven is the length of " enter " with its spaces.
            const std::string self = line.substr(0, first), other = line.substr(first + 7);
            if (self < other) heard.insert({self, other});  // each contact is told to both sides
        }
        // Two empty sets would be equal too, so this makes sure that the crowd really has contacts
        // to compare.
        EXPECT_GT(expected.size(), row ? 300u : 150u) << "a crowd with contacts to find";
        EXPECT_EQ(heard, expected) << (row ? "in a row" : "over the room");
        EXPECT_EQ(Physics2D::contactCount(), expected.size());
    }
}

TEST(Shapes, AListenerMayDestroyWhatItTouchesAndAThrowingOneIsContained) {
    Time::SetFixedDeltaTime(0.02f);
    class Eater : public Component, public TriggerListener2D {
    public:
        int bites = 0;
        void OnTriggerEnter2D(Collider2D& other) override {
            ++bites;
            // Removes the other object while contacts are still being reported. The step must
            // carry on with the remaining pairs and not touch the destroyed collider again.
            DestroyImmediate(&other.sceneObject());
        }
    };
    class Thrower : public Component, public TriggerListener2D {
    public:
        // The exception must not leave the tick: it ends up in the log and the frame goes on.
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("bad listener"); }
    };
    LogCapture capture;
    auto* mouth = Shape<CircleCollider2D>("mouth", {0, 0, 0}, 3.0f);
    mouth->isTrigger = true;
    auto* eater = mouth->sceneObject().AddComponent<Eater>();
    // Spans x 4.5..5.5, out of reach of the mouth, which ends at x = 3, so the two listeners do
    // not meet.
    auto* bad = Shape<BoxCollider2D>("bad", {5, 0, 0});
    bad->isTrigger = true;
    bad->sceneObject().AddComponent<Thrower>();
    for (float x : {-1.0f, 0.0f, 1.0f}) Shape<CircleCollider2D>("crumb", {x, 0, 0}, 0.2f);
    Shape<CircleCollider2D>("stone", {5, 0, 0}, 0.2f);
    Frames(1);
    // The three crumbs are eaten in one step, though each bite destroys a collider in the middle
    // of the reporting.
    EXPECT_EQ(eater->bites, 3);
    // The crumbs are gone at once, and the rest keep the order in which they were made. The stone
    // outlives the listener that threw over it.
    EXPECT_EQ(Names(Physics2D::ActiveColliders()), (std::vector<std::string>{"mouth", "bad", "stone"}));
    EXPECT_EQ(capture.Count("bad listener"), 1u);
    Frames(1);
    EXPECT_EQ(capture.Count("bad listener"), 1u);  // a stay, not a second enter
}
