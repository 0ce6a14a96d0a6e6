// Touches over the UI, touch points in the world, and swipe detection from the mouse and from touches.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneTestSupport.h"
#include "foundation/scene/GestureController.h"
#include "foundation/scene/TouchUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

using namespace Zintar;
using engine::Input;
using engine::LogCapture;
using engine::SceneObject;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector3;

namespace {

using TouchUtilsTest = scenetest::SceneTest;

}  // namespace

TEST_F(TouchUtilsTest, TouchingCanvasAsksTheDefaultPointerThenEachFinger) {
    auto* events = SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    EXPECT_FALSE(TouchUtils::IsTouchingCanvas());
    events->SetPointerOverGameObject(7, true);
    EXPECT_FALSE(TouchUtils::IsTouchingCanvas());  // finger 7 is not down
    // Finger 3 is listed first and is not over the UI, so the answer depends on going on to finger
    // 7.
    Input::SetTouches({{3, {1, 1}, {}, TouchPhase::Began}, {7, {2, 2}, {}, TouchPhase::Moved}});
    EXPECT_TRUE(TouchUtils::IsTouchingCanvas());
    // With no finger down, the flag still set for pointer 7 cannot count, which leaves the default
    // pointer as the only possible source of a true answer.
    Input::SetTouches({});
    events->SetPointerOverGameObject(engine::EventSystem::DefaultPointer, true);
    EXPECT_TRUE(TouchUtils::IsTouchingCanvas());
}

TEST_F(TouchUtilsTest, WithoutAnEventSystemTheAnswerIsFalseAndAnErrorIsLogged) {
    LogCapture log;
    EXPECT_FALSE(TouchUtils::IsTouchingCanvas());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "there is no current event system"));
}

TEST_F(TouchUtilsTest, TouchPointComesFromTheMouseOrTheFirstTouch) {
    engine::Screen::SetResolution(200, 100);
    auto* camera = SceneObject::Create("cam")->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 0, -10});
    camera->orthographic = true;
    camera->orthographicSize = 5;  // 20 x 10 units
    // The top right pixel maps to half the view, (10, 5). The z of the result is 0, not the
    // camera's -10.
    Input::SetMousePosition({200, 100, 0});
    EXPECT_EQ(TouchUtils::TouchPointToWorldPoint(*camera), (Vector3{10, 5, 0}));

    // On a phone platform the mouse position set above is ignored, and having no touch is an error
    // rather than a default point.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_THROW(TouchUtils::TouchPointToWorldPoint(*camera), std::logic_error);
    // The two touches lie in opposite corners, so the result shows which one was used: (0, 0) maps
    // to (-10, -5).
    Input::SetTouches({{0, {0, 0}, {}, TouchPhase::Began}, {1, {200, 100}, {}, TouchPhase::Began}});
    EXPECT_EQ(TouchUtils::TouchPointToWorldPoint(*camera), (Vector3{-10, -5, 0}));
}

namespace {

// Each helper changes the input and then runs one frame, so the controller sees one input state
// per frame. Two changes without a frame between them would hide the first. The touch tests select
// a phone platform before sending touches.
struct GestureTest : scenetest::SceneTest {
    void SetUp() override {
        SceneTest::SetUp();
        gestures = SceneObject::Create("Gestures")->AddComponent<GestureController>();
        gestures->OnSwipeEvent.Add([this] { ++swipes; });
        // This frame passes before any input is set, so a test's first press arrives at a
        // controller that has already started.
        Frames(1);  // started
    }
    void Press(Vector3 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        Frames(1);
    }
    void MoveTo(Vector3 at) {
        Input::SetMousePosition(at);
        Frames(1);
    }
    void ReleaseButton() {
        Input::SetMouseButton(0, false);
        Frames(1);
    }
    void Touches(std::vector<Touch> touches) {
        Input::SetTouches(std::move(touches));
        Frames(1);
    }
    GestureController* gestures = nullptr;
    int swipes = 0;
};

}  // namespace

TEST_F(GestureTest, APressWithoutMovementIsNoSwipe) {
    Press({100, 100, 0});
    EXPECT_TRUE(gestures->isMouseDown());
    MoveTo({100, 100, 0});
    // 0.04 pixels stays within the default threshold, while the next test's single pixel exceeds
    // it.
    MoveTo({100.04f, 100, 0});
    EXPECT_EQ(swipes, 0);
    EXPECT_FALSE(gestures->isDrag());
}

TEST_F(GestureTest, AOnePixelMoveIsExactlyOneSwipeUntilTheNextPress) {
    LogCapture log;
    Press({100, 100, 0});
    MoveTo({101, 100, 0});
    // With the mouse the swipe is raised during the movement, while the button is still held, not
    // on release.
    EXPECT_EQ(swipes, 1);
    EXPECT_TRUE(gestures->isDrag());
    EXPECT_EQ(log.Count("GestureController.OnBeginDrag"), 1u);
    EXPECT_EQ(log.Count("Swipe detected"), 1u);
    // Once a drag is under way, neither moving further nor returning to the start raises another
    // swipe. Only a release followed by a new press allows the next one.
    MoveTo({150, 140, 0});
    MoveTo({100, 100, 0});
    EXPECT_EQ(swipes, 1);

    ReleaseButton();
    EXPECT_FALSE(gestures->isMouseDown());
    EXPECT_FALSE(gestures->isDrag());
    MoveTo({300, 300, 0});  // moving with the button up is nothing
    EXPECT_EQ(swipes, 1);

    // Distance is measured from the new press, so one pixel from (300, 300) is enough.
    Press({300, 300, 0});
    MoveTo({300, 301, 0});
    EXPECT_EQ(swipes, 2);
}

TEST_F(GestureTest, TheDistanceIsStraightLine) {
    gestures->dragThreshold = 5;
    Press({0, 0, 0});
    // The root of 16 + 9 is 5, and the comparison is strict. At (4, 3.1) the distance is about
    // 5.06, a swipe even though neither axis alone passes 5.
    MoveTo({4, 3, 0});  // exactly 5: not beyond the threshold
    EXPECT_EQ(swipes, 0);
    MoveTo({4, 3.1f, 0});
    EXPECT_EQ(swipes, 1);
}

TEST_F(GestureTest, ResetReturnsToIdle) {
    Press({0, 0, 0});
    MoveTo({5, 0, 0});
    // Reset comes while the button is still down. Tracking resumes only with a new press, so the
    // 45 pixels moved afterwards add no swipe.
    gestures->Reset();
    EXPECT_FALSE(gestures->isMouseDown());
    EXPECT_FALSE(gestures->isDrag());
    MoveTo({50, 0, 0});  // the held button no longer counts as a press
    EXPECT_EQ(swipes, 1);
}

TEST_F(GestureTest, ATouchThatEndsFarFromItsStartIsASwipe) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    LogCapture log;
    Touches({{0, {10, 10}, {}, TouchPhase::Began}});
    Touches({{0, {10.03f, 10}, {}, TouchPhase::Moved}});
    Touches({{0, {10, 12}, {}, TouchPhase::Moved}});
    // The start and both moves are recorded, including the one of 0.03 pixels: the threshold plays
    // no part in recording, only in the comparison when the touch ends.
    EXPECT_EQ(gestures->touchPositions.size(), 3u);
    EXPECT_EQ(swipes, 0);
    // First and last recorded points are 2 apart in y, which is beyond the default threshold. The
    // comparison empties the record, but the first and last positions stay readable.
    Touches({{0, {10, 12}, {}, TouchPhase::Ended}});
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(gestures->firstTouchPosition(), (Vector3{10, 10, 0}));
    EXPECT_EQ(gestures->lastTouchPosition(), (Vector3{10, 12, 0}));
    EXPECT_TRUE(log.Contains("Last touch pos: (10.00, 12.00, 0.00) , first touch pos: (10.00, 10.00, 0.00)"));
    EXPECT_EQ(log.Count("Gesture Controller : Swipe Detected"), 1u);
    EXPECT_TRUE(gestures->touchPositions.empty());
}

TEST_F(GestureTest, TouchAxesAreComparedSeparately) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    gestures->dragThreshold = 1;
    // 0.9 on each axis: about 1.27 in a straight line, yet no axis is beyond 1.
    Touches({{0, {0, 0}, {}, TouchPhase::Began}});
    Touches({{0, {0.9f, 0.9f}, {}, TouchPhase::Moved}});
    Touches({{0, {0.9f, 0.9f}, {}, TouchPhase::Ended}});
    EXPECT_EQ(swipes, 0);
    Touches({{0, {0, 0}, {}, TouchPhase::Began}});
    // A negative offset counts by its size: -1.5 is beyond 1 although it points downwards.
    Touches({{0, {0, -1.5f}, {}, TouchPhase::Moved}});
    Touches({{0, {0, -1.5f}, {}, TouchPhase::Ended}});
    EXPECT_EQ(swipes, 1);
}

TEST_F(GestureTest, AnEndedTouchWithNothingRecordedDoesNothing) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    LogCapture log;
    // No Began or Moved came before, so the record is empty and the comparison, with its log line,
    // is skipped.
    Touches({{4, {0, 0}, {}, TouchPhase::Ended}});
    EXPECT_EQ(swipes, 0);
    EXPECT_FALSE(log.Contains("Last touch pos"));
    // Nor a second end of a gesture already compared.
    Touches({{4, {0, 0}, {}, TouchPhase::Began}});
    // The end position is not added to the record. The difference is therefore 0 rather than 9,
    // and the comparison is logged without a swipe. It also empties the record, so the repeated
    // end below logs nothing.
    Touches({{4, {0, 9}, {}, TouchPhase::Ended}});  // no move recorded: first and last are the start
    Touches({{4, {0, 9}, {}, TouchPhase::Ended}});
    EXPECT_EQ(swipes, 0);
    EXPECT_EQ(log.Count("Last touch pos"), 1u);
}

TEST_F(GestureTest, ANewTouchStartsANewRecord) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Touches({{0, {0, 0}, {}, TouchPhase::Began}});
    Touches({{0, {0, 50}, {}, TouchPhase::Moved}});
    // Began discards the points of finger 0. If they were kept, the comparison would run from (0,
    // 0) to (70, 70) and report a swipe.
    Touches({{1, {70, 70}, {}, TouchPhase::Began}});
    Touches({{1, {70, 70}, {}, TouchPhase::Ended}});
    EXPECT_EQ(swipes, 0);
    EXPECT_EQ(gestures->firstTouchPosition(), (Vector3{70, 70, 0}));
}

TEST_F(GestureTest, TheMouseIsIgnoredOnPhones) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Press({0, 0, 0});
    // 40 pixels with the button held would be a swipe on the mouse path, so zero swipes shows that
    // the path is not taken.
    MoveTo({40, 0, 0});
    EXPECT_EQ(swipes, 0);
    EXPECT_FALSE(gestures->isMouseDown());
}

TEST_F(GestureTest, ACopyStartsWithoutHandlers) {
    gestures->dragThreshold = 2;
    // Settings such as the threshold are carried over, but subscribers are not. Otherwise a swipe
    // on the copy would also run the handler registered on the original and raise this fixture's
    // counter.
    auto* copy = engine::Instantiate(*gestures);
    EXPECT_EQ(copy->dragThreshold, 2);
    EXPECT_EQ(copy->OnSwipeEvent.Count(), 0u);
    copy->OnSwipeDetected();
    EXPECT_EQ(swipes, 0);
}
