// The touch-gesture detector: a short press is a tap, a long move a drag end,
// and a press that begins over a UI element is neither (the UI has it), for
// the mouse and for the first finger alike.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TouchGestures.h"

namespace engine {
namespace {

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        Input::ResetForTests();
        TouchGestures::ResetForTests();
        SceneObject::Create("Detector")->AddComponent<TouchGestureDetector>();
        events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        TouchGestures::SubscribeShortTap([this](Vector2 at) { taps.push_back(at); });
        TouchGestures::SubscribeDragEnd([this](Vector2 delta) { drags.push_back(delta); });
        Frame();
    }
    void TearDown() override {
        TouchGestures::ResetForTests();
        Input::ResetForTests();
    }
    static void Frame() { Engine::Instance().Tick(1.0f / 60); }
    // The left button down at `from`, a frame, up at `to`, a frame.
    static void Click(Vector2 from, Vector2 to) {
        Input::SetMousePosition({from.x, from.y, 0});
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMousePosition({to.x, to.y, 0});
        Input::SetMouseButton(0, false);
        Frame();
    }
    static void Finger(TouchPhase phase, Vector2 at) {
        Input::SetTouches({Touch{0, at, {}, phase}});
        Frame();
    }

    EventSystem* events = nullptr;
    std::vector<Vector2> taps, drags;
};

TEST_F(Gestures, AShortPressIsATapAndALongMoveADragEnd) {
    Click({100, 100}, {105, 100});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].x, 105);
    Click({100, 100}, {300, 120});
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].x, 200);
    EXPECT_EQ(drags[0].y, 20);
}

TEST_F(Gestures, APressThatBeginsOverTheUiIsNoGesture) {
    events->SetPointerOverGameObject(EventSystem::DefaultPointer, true);
    Click({100, 100}, {100, 100});
    Click({100, 100}, {400, 100});
    EXPECT_TRUE(taps.empty()) << "a tap on a button does not tap the world behind it";
    EXPECT_TRUE(drags.empty());

    events->SetPointerOverGameObject(0, true);
    Finger(TouchPhase::Began, {50, 50});
    Finger(TouchPhase::Ended, {50, 50});
    EXPECT_TRUE(taps.empty());

    // Off the UI again, a press is the world's.
    events->SetPointerOverGameObject(EventSystem::DefaultPointer, false);
    Click({100, 100}, {100, 100});
    EXPECT_EQ(taps.size(), 1u);
}

}  // namespace
}  // namespace engine
