// The layout designer's geometry on real scene objects and 2D colliders:
// limits, snapping, tables kept inside the room, touch areas seated below
// tables, picking, and who owns the brush.
#include "devtools/designer/LayoutDesignerRoot.h"

#include <gtest/gtest.h>

#include "gameplay/room/Table.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {
namespace {

// Drives LayoutDesignerRoot with box colliders on four layers and compares where the brush ends up
// with worked coordinates. A test hands the root a brush, either its own or a room object being
// moved, then sends a position through SetBrushPositionFromPosition and reads the brush object and
// the root's public fields. Limits, table bounds, snapping and seating all act inside that one
// call, so each case picks a point where one of them decides. Table bounds are expected to stay
// within -5.25 to 5.25 across and 0.45 to 11.45 up.
constexpr int Obstacles = 8, TouchAreas = 9, Decorations = 10, Other = 11;

// googletest builds a new fixture for each test, so each one starts with its own root, without a
// brush. Layer 11 gets a name as well, so that tests can place an object on a real layer that is
// not one of the three design layers.
class Designer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LayerMask::SetLayerName(Obstacles, "Obstacles");
        engine::LayerMask::SetLayerName(TouchAreas, "TouchAreas");
        engine::LayerMask::SetLayerName(Decorations, "Decorations");
        engine::LayerMask::SetLayerName(Other, "Props");
        root = engine::SceneObject::Create("Designer")->AddComponent<LayoutDesignerRoot>();
    }
    // A box of that size on a layer, at a position.
    static engine::SceneObject* Box(const char* name, engine::Vector2 size, int layer, engine::Vector3 at = {}) {
        auto* object = engine::SceneObject::Create(name);
        object->SetLayer(layer);
        object->AddComponent<engine::BoxCollider2D>(size);
        object->transform().SetPosition(at);
        return object;
    }
    // The local position is set after the parent, so it is an offset from the parent. Locators
    // built this way travel with the table when the brush is moved.
    static engine::SceneObject* Child(engine::SceneObject* parent, const char* name, engine::Vector3 local) {
        auto* child = engine::SceneObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        child->transform().SetLocalPosition(local);
        return child;
    }
    // A 2 x 1 table whose bounds stand one unit left and right of its centre and half a unit up and down.
    static engine::SceneObject* MakeTable(engine::Vector3 at = {}, std::vector<float> markerHeights = {}) {
        auto* object = Box("Table", {2, 1}, Obstacles, at);
        auto* table = object->AddComponent<Table>();
        table->leftBoundLocator = Child(object, "left", {-1, 0, 0});
        table->rightBoundLocator = Child(object, "right", {1, 0, 0});
        table->lowerBoundLocator = Child(object, "lower", {0, -0.5f, 0});
        table->upperBoundLocator = Child(object, "upper", {0, 0.5f, 0});
        // Marker heights are given in world units and turned into offsets from the table. With the
        // table at y 3.5, a marker at 3.0 becomes -0.5 and one at 4.0 becomes 0.5.
        for (float h : markerHeights) table->zOffsetMarkers.push_back(Child(object, "marker", {0, h - at.y, 0}));
        return object;
    }
    static engine::Vector3 At(engine::SceneObject* o) { return o->transform().position(); }

    LayoutDesignerRoot* root = nullptr;
};

// The step is 0.25 and the remainder is cut off, not rounded: 1.37 is 5.48 steps and gives 1.25.
// The negative cases tell cutting from flooring, since -0.3 must give -0.25 where flooring would
// give -0.5.
TEST_F(Designer, CoordinatesSnapTowardZero) {
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{-0.3f, -0.25f}, Case{0.3f, 0.25f}, Case{1.37f, 1.25f}, Case{-1.37f, -1.25f},
                          Case{0.25f, 0.25f}, Case{0.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(root->Snap(c.in), c.out) << c.in;
    }
}

TEST_F(Designer, ABrushWithoutATableStaysInsideTheRoomBySize) {
    auto* brush = Box("Plant", {1, 1}, Decorations);
    root->SetBrush(brush, "Plant", "green", nullptr, LayoutDesignerRoot::BrushMode::DECORATION);
    // Half the width of the 1 x 1 box. Without a table there are no bound locators, so this size
    // is the margin kept from the room's sides.
    EXPECT_FLOAT_EQ(root->brushExtents.x, 0.5f);
    EXPECT_FALSE(brush->GetComponent<engine::BoxCollider2D>()->enabled()) << "a brush does not collide";
    struct Case {
        engine::Vector3 to, expected;
    };
    // The first two targets lie outside the room and are pulled back: x 10 ends at 4.75, which
    // puts the box's right edge at 5.25. The third lies inside and is only snapped, 1.37 to 1.25
    // and 2.6 to 2.5. The depth of 3 in the first target is dropped.
    for (const Case& c : {Case{{10, 20, 3}, {4.75f, 10.25f, 0}}, Case{{-10, -3, 0}, {-4.75f, 0.25f, 0}},
                          Case{{1.37f, 2.6f, 0}, {1.25f, 2.5f, 0}}}) {
        root->SetBrushPositionFromPosition(c.to);
        EXPECT_FLOAT_EQ(At(brush).x, c.expected.x);
        EXPECT_FLOAT_EQ(At(brush).y, c.expected.y);
        EXPECT_FLOAT_EQ(At(brush).z, 0);
        EXPECT_FLOAT_EQ(root->brushPos.x, c.expected.x);
        // The mouse position keeps the raw target, so after the first case it is 10 while the
        // brush stands at 4.75.
        EXPECT_FLOAT_EQ(root->mousePos.x, c.to.x);
    }
    // The placement carries the depth of its height.
    EXPECT_FLOAT_EQ(root->GetPlacementPosition().z, 5 * 2.5f);
}

TEST_F(Designer, ATableIsKeptWholeInsideTheLimitsAndACorrectedCoordinateIsNotSnapped) {
    auto* brush = MakeTable();
    root->SetBrush(brush, "Table", "", nullptr, LayoutDesignerRoot::BrushMode::OBSTACLE);
    // The checks below need the table's locators to be in use, so the test stops here if the root
    // did not take up the Table component.
    ASSERT_EQ(root->table, brush->GetComponent<Table>());
    // The left bound would stand at -5.75: shifted right by 0.5, not snapped.
    root->SetBrushPositionFromPosition({-4.75f, 3.1f, 0});
    EXPECT_FLOAT_EQ(At(brush).x, -4.25f);
    EXPECT_FLOAT_EQ(At(brush).y, 3.0f) << "the untouched coordinate is snapped";
    // The right and the upper bounds past their limits.
    root->SetBrushPositionFromPosition({4.9f, 11.3f, 0});
    // The right bound would be at 4.9 + 1 = 5.9, which is 0.65 too far, so x becomes 4.25. The
    // upper bound would be at 11.3 + 0.5 = 11.8, 0.35 too far, so y becomes 10.95; snapping after
    // the correction would have made it 10.75.
    EXPECT_FLOAT_EQ(At(brush).x, 4.25f);
    EXPECT_FLOAT_EQ(At(brush).y, 10.95f);
    // Each axis is decided alone. The lower bound would be at 0, so y is raised by 0.45 to 0.95
    // and left there, while x needs no correction and is snapped from 0.6 to 0.5.
    root->SetBrushPositionFromPosition({0.6f, 0.5f, 0});
    EXPECT_FLOAT_EQ(At(brush).x, 0.5f);
    EXPECT_FLOAT_EQ(At(brush).y, 0.95f);
}

TEST_F(Designer, ATouchAreaIsSeatedBelowTheNearestMarkerOfTheTableItIsDroppedOn) {
    // Both markers belong to one table. The drop height 2.4 is closer to 3.0 than to 4.0, and the
    // seat is 0.75 below the chosen marker, which gives 2.25.
    MakeTable({0, 3.5f, 0}, {3.0f, 4.0f});
    auto* area = Box("Touch", {1, 1}, TouchAreas);
    root->SetBrush(area, "Touch", "", nullptr, LayoutDesignerRoot::BrushMode::TOUCH_AREA);
    root->SetBrushPositionFromPosition({0.1f, 2.4f, 0});
    EXPECT_FLOAT_EQ(At(area).y, 2.25f);
    EXPECT_FLOAT_EQ(At(area).x, 0.0f) << "x keeps its snapped value";
    // The stored brush position must follow the seated height, so that it agrees with where the
    // object really stands.
    EXPECT_FLOAT_EQ(root->brushPos.y, 2.25f);

    // An obstacle without markers seats it below its own position; nothing near leaves it.
    Box("Cupboard", {2, 1}, Obstacles, {4, 6, 0});
    root->SetBrushPositionFromPosition({4, 5, 0});
    EXPECT_FLOAT_EQ(At(area).y, 6 - 0.75f);
    root->SetBrushPositionFromPosition({-4, 9, 0});
    EXPECT_FLOAT_EQ(At(area).y, 9.0f);
}

TEST_F(Designer, MovingARoomObjectFollowsItsLayerAndGivesItBackWhole) {
    auto* chair = Box("Chair", {1, 1}, TouchAreas, {1, 1, 0});
    auto* prop = Box("Prop", {1, 1}, Other, {2, 2, 0});
    root->SetNormalMode();  // outside move mode: nothing
    EXPECT_FALSE(root->isMoveMode);
    // The object's layer chooses the brush mode here, so no mode is passed in. The collider is
    // switched off for the length of the move, as for any other brush.
    root->SetMoveMode(chair);
    EXPECT_TRUE(root->isMoveMode);
    EXPECT_EQ(root->brushMode, LayoutDesignerRoot::BrushMode::TOUCH_AREA);
    EXPECT_FALSE(chair->GetComponent<engine::BoxCollider2D>()->enabled());
    // A move started over the first one gives the first back instead of destroying it.
    root->SetMoveMode(prop);
    EXPECT_TRUE(chair->IsAlive());
    EXPECT_TRUE(chair->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_EQ(root->brushMode, LayoutDesignerRoot::BrushMode::OBSTACLE) << "another layer keeps the mode it had";
    // Ending the move empties the brush without destroying the object, switches its collider on
    // again and sets the extents back to zero.
    root->SetNormalMode();
    EXPECT_EQ(root->brush(), nullptr);
    EXPECT_TRUE(prop->IsAlive());
    EXPECT_TRUE(prop->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(root->brushExtents.x, 0);
}

// An object passed to SetBrush belongs to the root, unlike one taken up by SetMoveMode. It is
// destroyed when another brush replaces it, when the brush is cleared and when the root itself
// goes; the three objects cover these in turn.
TEST_F(Designer, ABrushOfItsOwnIsDestroyedWithItAndReplaced) {
    // References tell whether the objects still live.
    engine::Ref<engine::SceneObject> first = Box("First", {1, 1}, Obstacles);
    root->SetBrush(first.Get(), "First", "a", nullptr, LayoutDesignerRoot::BrushMode::OBSTACLE);
    engine::Ref<engine::SceneObject> second = Box("Second", {1, 1}, Obstacles);
    root->SetBrush(second.Get(), "Second", "b", nullptr, LayoutDesignerRoot::BrushMode::OBSTACLE);
    EXPECT_FALSE(first);
    root->ClearBrush();
    EXPECT_FALSE(second);
    EXPECT_EQ(root->itemName, "");
    engine::Ref<engine::SceneObject> third = Box("Third", {1, 1}, Obstacles);
    root->SetBrush(third.Get(), "Third", "", nullptr, LayoutDesignerRoot::BrushMode::OBSTACLE);
    root->RotateBrushClockwise();
    root->RotateBrushClockwise();
    root->RotateBrushAntiClockwise();
    // Two clockwise steps and one back leave a single step, which adds 5 degrees about z.
    EXPECT_NEAR(third->transform().localEulerAngles().z, 5, 1e-3);
    // The root is a component of this object, so the fixture's pointer must not be used after this
    // line.
    engine::DestroyImmediate(&root->sceneObject());
    EXPECT_FALSE(third);
}

TEST_F(Designer, PickingFindsObjectsOnTheDesignLayersOnly) {
    auto* table = Box("Table", {2, 1}, Obstacles, {0, 3, 0});
    auto* area = Box("Touch", {1, 1}, TouchAreas, {3, 3, 0});
    Box("Prop", {1, 1}, Other, {-3, 3, 0});
    // No brush is set in this test; the call still records the mouse position that picking reads.
    // The point lies within the table's box, which spans -1 to 1 across and 2.5 to 3.5 up.
    root->SetBrushPositionFromPosition({0.5f, 3.2f, 0});
    EXPECT_EQ(root->PickObjectUnderMouse(), table);
    root->SetBrushPositionFromPosition({-3, 3, 0});
    // The prop's box is centred on this very point, so its layer is what rules it out.
    EXPECT_EQ(root->PickObjectUnderMouse(), nullptr);

    // LevelDesignerRoot picks from a narrower set of layers: it finds the touch area, but nothing
    // at the centre of the table that the other root could pick.
    auto* level = engine::SceneObject::Create("Level")->AddComponent<LevelDesignerRoot>();
    level->SetMousePositionFromPosition({3, 3, 0});
    EXPECT_EQ(level->PickObjectUnderMouse(), area);
    level->SetMousePositionFromPosition({0, 3, 0});
    EXPECT_EQ(level->PickObjectUnderMouse(), nullptr) << "touch areas only";
}

}  // namespace
}  // namespace Zintar
