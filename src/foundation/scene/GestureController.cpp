/*
 * Turns per-frame input into swipe events, with OnUpdate choosing the touch or the mouse path by
 * platform. The touch path judges a gesture when the touch ends, while the mouse path judges it
 * during the move. Both keep the start in firstTouchPos_ and finish in OnSwipeDetected, which
 * raises the event.
 */
#include "foundation/scene/GestureController.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Vector2.h"

namespace Zintar {

using engine::Vector3;

namespace {

Vector3 ToVector3(engine::Vector2 v) {
    return {v.x, v.y, 0};
}

}  // namespace

void GestureController::OnStart() {
    isDrag_ = false;
    isMouseDown_ = false;
}

void GestureController::Reset() {
    // The first and last positions keep their old values until a later gesture overwrites them.
    isDrag_ = false;
    isMouseDown_ = false;
    touchPositions.clear();
}

void GestureController::OnUpdate() {
    const auto platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer) {
        UpdateTouches();
    } else {
        UpdateMouse();
    }
}

void GestureController::UpdateTouches() {
    for (const engine::Touch& touch : engine::Input::touches()) {
        const Vector3 position = ToVector3(touch.position);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                // All touches share one list, so each touch that begins starts the record afresh.
                touchPositions.clear();
                touchPositions.push_back(position);
                OnTouchBegin(position);
                break;
            case engine::TouchPhase::Moved:
                touchPositions.push_back(position);
                break;
            case engine::TouchPhase::Ended: {
                // front() and back() are undefined on an empty vector, so an end without a record
                // must leave here.
                if (touchPositions.empty()) break;
                firstTouchPos_ = touchPositions.front();
                lastTouchPosition_ = touchPositions.back();
                // The gesture is over; a stray end later must not compare these again.
                touchPositions.clear();
                engine::Debug::Log([&] {
                    return "Last touch pos: " + engine::ToString(lastTouchPosition_) +
                           " , first touch pos: " + engine::ToString(firstTouchPos_);
                });
                // Each axis is tested alone: with a threshold of 10, a move of (8, 8) is no swipe
                // here, although its distance of about 11.3 would pass the test in OnTouchMove.
                if (std::abs(lastTouchPosition_.x - firstTouchPos_.x) > dragThreshold ||
                    std::abs(lastTouchPosition_.y - firstTouchPos_.y) > dragThreshold) {
                    engine::Debug::Log("Gesture Controller : Swipe Detected");
                    OnSwipeDetected();
                }
                break;
            }
            default:
                break;
        }
    }
}

void GestureController::UpdateMouse() {
    // The frame of the press only stores the start; movement is measured from the next update on.
    if (!isMouseDown_) {
        if (engine::Input::GetMouseButtonDown(0)) {
            isMouseDown_ = true;
            firstTouchPos_ = engine::Input::mousePosition();
        }
        return;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        isMouseDown_ = false;
        // Clearing the drag lets the next press report a swipe again.
        isDrag_ = false;
    } else {
        OnTouchMove(engine::Input::mousePosition());
    }
}

void GestureController::OnTouchBegin(Vector3 position) {
    firstTouchPos_ = position;
}

void GestureController::OnTouchMove(Vector3 position) {
    if (isDrag_) return;
    if (Vector3::Distance(firstTouchPos_, position) > dragThreshold) {
        // Set before the handlers run, so they see isDrag() as true and a Reset made by one of
        // them is not overwritten.
        isDrag_ = true;
        OnBeginDrag();
    }
}

void GestureController::OnTouchEnd(Vector3 position) {
    (void)position;
    isDrag_ = false;
}

void GestureController::OnBeginDrag() {
    engine::Debug::Log("GestureController.OnBeginDrag");
    OnSwipeDetected();
}

void GestureController::OnSwipeDetected() {
    engine::Debug::Log("Swipe detected");
    OnSwipeEvent.Invoke();
}

}  // namespace Zintar
