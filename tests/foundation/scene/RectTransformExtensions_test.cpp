// Sizing UI rectangles around their pivot and placing them by a corner.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "foundation/scene/RectTransformExtensions.h"
#include "platform/engine/RectTransform.h"

using namespace Zintar;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

namespace {

struct RectTest : scenetest::SceneTest {
    // A 200 x 100 rectangle in a 400 x 400 panel.
    RectTransform* Make(Vector2 pivot) {
        auto* panel = SceneObject::Create("Panel")->AddComponent<RectTransform>();
        // While both anchors lie at one point, the size delta is the size itself. The stretched
        // case further down breaks that equality on purpose.
        panel->SetSizeDelta({400, 400});
        auto* rect = SceneObject::Create("Bar", &panel->transform())->AddComponent<RectTransform>();
        rect->SetPivot(pivot);
        rect->SetSizeDelta({200, 100});
        return rect;
    }
};

}  // namespace

// The width grows by 60. The left edge moves by 60 times the pivot's x, here 0, and the right edge
// takes the remaining 60.
TEST_F(RectTest, WidthWithPivotAtTheLowerLeftMovesOnlyTheUpperRightCorner) {
    RectTransform* rect = Make({0, 0});
    const Vector2 lowerLeft = rect->offsetMin();
    const Vector2 upperRight = rect->offsetMax();
    RectTransformExtensions::SetWidth(*rect, 260);
    EXPECT_EQ(RectTransformExtensions::GetWidth(*rect), 260);
    EXPECT_EQ(RectTransformExtensions::GetHeight(*rect), 100);
    EXPECT_EQ(rect->offsetMin(), lowerLeft);
    EXPECT_EQ(rect->offsetMax(), (upperRight + Vector2{60, 0}));
}

// Going from 200 to 160 removes 40, and a pivot at one half splits that into 20 per side: the left
// edge moves right and the right edge moves left. The pivot's own position must not change.
TEST_F(RectTest, WidthWithACentredPivotMovesBothCornersByHalf) {
    RectTransform* rect = Make({0.5f, 0.5f});
    const Vector2 lowerLeft = rect->offsetMin();
    const Vector2 upperRight = rect->offsetMax();
    const auto pivotPosition = rect->transform().localPosition();
    RectTransformExtensions::SetWidth(*rect, 160);
    EXPECT_EQ(rect->offsetMin(), (lowerLeft + Vector2{20, 0}));
    EXPECT_EQ(rect->offsetMax(), (upperRight - Vector2{20, 0}));
    EXPECT_EQ(rect->transform().localPosition(), pivotPosition);
}

TEST_F(RectTest, SizeAroundAnOffCentrePivotWhateverTheAnchors) {
    RectTransform* rect = Make({0.25f, 1});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});  // stretched along the panel's bottom edge
    // With x anchors at 0 and 1 the size delta is the width minus the panel's 400, so writing a
    // size straight into it would be wrong. This call sets a known starting size before the
    // corners are recorded.
    RectTransformExtensions::SetSize(*rect, {600, 100});
    const Vector2 lowerLeft = rect->offsetMin();
    const Vector2 upperRight = rect->offsetMax();
    // The change is (40, -40) around pivot (0.25, 1). In x the left edge moves by -10 and the
    // right edge by +30; in y the pivot lies on the top edge, so the top stays and the bottom
    // rises by 40.
    RectTransformExtensions::SetSize(*rect, {640, 60});
    EXPECT_EQ(RectTransformExtensions::GetSize(*rect), (Vector2{640, 60}));
    EXPECT_EQ(rect->offsetMin(), (lowerLeft - Vector2{10, -40}));
    EXPECT_EQ(rect->offsetMax(), (upperRight + Vector2{30, 0}));
    RectTransformExtensions::SetHeight(*rect, 80);
    EXPECT_EQ(RectTransformExtensions::GetSize(*rect), (Vector2{640, 80}));
}

TEST_F(RectTest, CornerPlacementsPutTheCornerOnThePoint) {
    RectTransform* rect = Make({0.25f, 0.75f});
    // The depth of 3 is there to show that the placements change x and y only.
    rect->transform().SetLocalPosition({0, 0, 3});
    // The expected values are pivot positions. Left adds 0.25 * 200 to 10 and gives 60, right
    // subtracts 0.75 * 200 and gives -140, bottom adds 0.75 * 100 to 20 and gives 95, top
    // subtracts 0.25 * 100 and gives -5. The last case puts the pivot itself on the point.
    struct Case {
        void (*place)(RectTransform&, Vector2);
        float ex, ey;
    };
    // Width 200, height 100, pivot (0.25, 0.75), point (10, 20).
    const Case cases[] = {{&RectTransformExtensions::SetLeftBottomPosition, 60, 95},
                          {&RectTransformExtensions::SetLeftTopPosition, 60, -5},
                          {&RectTransformExtensions::SetRightBottomPosition, -140, 95},
                          {&RectTransformExtensions::SetRightTopPosition, -140, -5},
                          {&RectTransformExtensions::SetLocalPosition, 10, 20}};
    // Each case starts from where the previous one left the rectangle, so a placement that
    // depended on the old position would fail.
    for (const Case& c : cases) {
        c.place(*rect, {10, 20});
        EXPECT_EQ(rect->transform().localPosition(), (engine::Vector3{c.ex, c.ey, 3}));
    }
    // The lower-left corner placed at the point is where the rectangle's corner now is.
    RectTransformExtensions::SetLeftBottomPosition(*rect, {10, 20});
    const auto position = rect->transform().localPosition();
    // The rectangle's minimum is measured from the pivot, here (-50, -75). Added to the position
    // (60, 95), it gives back the point (10, 20).
    EXPECT_EQ(Vector2(position) + rect->rect().min(), (Vector2{10, 20}));
}

TEST_F(RectTest, PivotAnchorsAndScale) {
    RectTransform* rect = Make({0.5f, 0.5f});
    RectTransformExtensions::SetPivotAndAnchors(*rect, {0, 1});
    EXPECT_EQ(rect->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{0, 1}));
    RectTransformExtensions::SetPivotX(*rect, 0.3f);
    EXPECT_EQ(rect->pivot(), (Vector2{0.3f, 1}));
    rect->transform().SetLocalScale({2, 3, 4});
    RectTransformExtensions::SetDefaultScale(*rect);
    EXPECT_EQ(rect->transform().localScale(), engine::Vector3::one());
}
