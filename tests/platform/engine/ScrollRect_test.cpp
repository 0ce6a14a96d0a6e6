// The scroll view on a small canvas: a 400 x 300 viewport over a 400 x 1000
// content list (700 units of it hidden), moved by drags, the wheel, written
// positions and its own glide, always kept between its two ends; and the
// pointer's delivery of drags and wheel turns from the list's rows up to it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventData.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/UiPointer.h"

namespace engine {
namespace {

constexpr float Hidden = 700;
// The content's lower edge when the top is shown (-150 - 700) and when the bottom is.
constexpr float TopShown = -850;
constexpr float BottomShown = -150;

class ScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->SetSizeDelta({1280, 720});
        view = SceneObject::Create("List", &canvas->transform());
        view->AddComponent<RectTransform>()->SetSizeDelta({400, 300});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        auto* content = SceneObject::Create("Content", &view->transform());
        list = content->AddComponent<RectTransform>();
        list->SetSizeDelta({400, 1000});
        scroll->content = list;
        SetContentBottom(TopShown);
        row = SceneObject::Create("Row", &content->transform());
        row->AddComponent<RectTransform>()->SetSizeDelta({400, 100});
        row->AddComponent<Image>();
        row->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        Frame();
    }

    void Frame() { Engine::Instance().Tick(1.0f / 60); }
    // The content's lower edge, in canvas units.
    float ContentBottom() const { return list->transform().position().y + list->rect().y; }
    void SetContentBottom(float y) {
        list->transform().SetPosition({0, y - list->rect().y, 0});
    }
    void Drag(Vector2 pixels, float pixelsPerUnit = 1) {
        PointerEventData data;
        data.delta = pixels;
        data.pixelsPerUnit = pixelsPerUnit;
        scroll->OnDrag(data);
    }
    void Wheel(Vector2 notches) {
        PointerEventData data;
        data.scrollDelta = notches;
        ASSERT_TRUE(UiPointer::Scroll(*row, data));
    }

    SceneObject* canvas = nullptr;
    SceneObject* view = nullptr;
    SceneObject* row = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* list = nullptr;
    int clicks = 0;
};

TEST_F(ScrollView, ADragMovesTheContentWithThePointerInCanvasUnitsAndStopsAtEitherEnd) {
    struct Case {
        const char* what;
        float startBottom;
        Vector2 pixels;
        float pixelsPerUnit;
        float bottom;
        float vertical;
    } cases[] = {
        {"up by 100 pixels drawn at 2 a unit", TopShown, {0, 100}, 2, TopShown + 50, 1 - 50 / Hidden},
        {"down at the top end", TopShown, {0, -80}, 1, TopShown, 1},
        {"up past the bottom end", TopShown, {0, 5000}, 1, BottomShown, 0},
        {"down from the bottom", BottomShown, {0, -350}, 1, BottomShown - 350, 0.5f},
        {"sideways: the list is no wider than its view", -500, {120, 0}, 1, -500, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetContentBottom(c.startBottom);
        scroll->OnBeginDrag({});
        EXPECT_TRUE(scroll->dragging());
        Drag(c.pixels, c.pixelsPerUnit);
        scroll->OnEndDrag({});
        scroll->velocity = {};
        EXPECT_NEAR(ContentBottom(), c.bottom, 1e-3f);
        EXPECT_NEAR(list->transform().position().x, 0, 1e-3f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition, c.vertical, 1e-4f);
    }
    // A move without a drag's beginning is not a drag.
    SetContentBottom(TopShown);
    Drag({0, 100});
    EXPECT_NEAR(ContentBottom(), TopShown, 1e-3f);
}

TEST_F(ScrollView, TheWheelOverARowScrollsItsListUpTowardsTheTopAndDownTowardsTheBottom) {
    Wheel({0, 1});
    EXPECT_NEAR(ContentBottom(), TopShown, 1e-3f) << "already at the top";
    Wheel({0, -1});
    EXPECT_NEAR(ContentBottom(), TopShown + scroll->scrollSensitivity, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 1 - scroll->scrollSensitivity / Hidden, 1e-4f);
    // A sideways wheel scrolls a list that only scrolls up and down.
    scroll->horizontal = false;
    Wheel({2, 0});
    EXPECT_NEAR(ContentBottom(), TopShown + 3 * scroll->scrollSensitivity, 1e-3f);
    Wheel({0, -100});
    EXPECT_NEAR(ContentBottom(), BottomShown, 1e-3f) << "held at the bottom end";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0);
    // Switched off, the axis does not move.
    scroll->vertical = false;
    Wheel({0, 3});
    EXPECT_NEAR(ContentBottom(), BottomShown, 1e-3f);
}

TEST_F(ScrollView, AWrittenPositionMovesTheContentAtTheNextLateUpdateAndIsKeptWithinTheEnds) {
    scroll->verticalNormalizedPosition = 0.5f;
    EXPECT_NEAR(ContentBottom(), TopShown, 1e-3f);
    Frame();
    EXPECT_NEAR(ContentBottom(), TopShown + Hidden / 2, 1e-3f);
    scroll->verticalNormalizedPosition = 3;
    Frame();
    EXPECT_NEAR(ContentBottom(), TopShown, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);
    // Moved by something else, the content's place is read back.
    SetContentBottom(TopShown + Hidden / 4);
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 0.75f, 1e-4f);
    EXPECT_NEAR(ContentBottom(), TopShown + Hidden / 4, 1e-3f);
    // Without a content nothing is measured: what was set stays set.
    scroll->content = nullptr;
    scroll->verticalNormalizedPosition = 0.2f;
    scroll->velocity = {0, 80};
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0.2f);
    EXPECT_FLOAT_EQ(scroll->velocity.y, 80);
    EXPECT_NEAR(ContentBottom(), TopShown + Hidden / 4, 1e-3f);
}

TEST_F(ScrollView, ReleasedMidDragTheContentGlidesSlowerAndSlowerAndStopsAtTheEnd) {
    scroll->OnBeginDrag({});
    for (int i = 0; i < 10; ++i) {
        Drag({0, 10});
        Frame();
    }
    scroll->OnEndDrag({});
    ASSERT_GT(scroll->velocity.y, 100) << "ten units a frame";
    float last = ContentBottom(), lastStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        const float step = ContentBottom() - last;
        EXPECT_GT(step, 0) << "frame " << i;
        EXPECT_LT(step, lastStep) << "frame " << i;
        last = ContentBottom();
        lastStep = step;
    }
    // A hard fling runs into the bottom end and stops there.
    scroll->velocity = {0, 100000};
    Frame();
    EXPECT_NEAR(ContentBottom(), BottomShown, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0);
    // Without inertia, nothing glides.
    SetContentBottom(TopShown);
    scroll->inertia = false;
    scroll->velocity = {0, 500};
    Frame();
    EXPECT_NEAR(ContentBottom(), TopShown, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollView, DragsAndWheelTurnsOnARowGoToTheNearestScrollViewAboveIt) {
    EXPECT_EQ(UiPointer::DragReceiver(*row), view);
    SceneObject* receiver = UiPointer::DragReceiver(*row);
    ASSERT_NE(receiver, nullptr);
    PointerEventData step;
    step.delta = {0, 30};
    EXPECT_TRUE(UiPointer::BeginDrag(*receiver, step));
    EXPECT_TRUE(UiPointer::Drag(*receiver, step));
    EXPECT_TRUE(UiPointer::EndDrag(*receiver, step));
    EXPECT_NEAR(ContentBottom(), TopShown + 30, 1e-3f);
    EXPECT_FALSE(scroll->dragging());
    EXPECT_EQ(clicks, 0) << "the row's button takes clicks, not drags";

    // Off a canvas, or with the scroll view switched off, nothing takes them.
    scroll->SetEnabled(false);
    EXPECT_EQ(UiPointer::DragReceiver(*row), nullptr);
    PointerEventData wheel;
    wheel.scrollDelta = {0, -1};
    EXPECT_FALSE(UiPointer::Scroll(*row, wheel));
    scroll->SetEnabled(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(UiPointer::DragReceiver(*row), nullptr);
    EXPECT_FALSE(UiPointer::Scroll(*row, wheel));
    EXPECT_NEAR(ContentBottom(), TopShown + 30, 1e-3f);
}

}  // namespace
}  // namespace engine
