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
    _isDrag = false;
    _isMouseDown = false;
}

void GestureController::Reset() {
    _isDrag = false;
    _isMouseDown = false;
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
                touchPositions.clear();
                touchPositions.push_back(position);
                OnTouchBegin(position);
                break;
            case engine::TouchPhase::Moved:
                touchPositions.push_back(position);
                break;
            case engine::TouchPhase::Ended: {
                if (touchPositions.empty()) break;
                _firstTouchPos = touchPositions.front();
                _lastTouchPosition = touchPositions.back();
                // The gesture is over; a stray end later must not compare these again.
                touchPositions.clear();
                engine::Debug::Log("Last touch pos: " + engine::ToString(_lastTouchPosition) +
                                   " , first touch pos: " + engine::ToString(_firstTouchPos));
                if (std::abs(_lastTouchPosition.x - _firstTouchPos.x) > dragThreshold ||
                    std::abs(_lastTouchPosition.y - _firstTouchPos.y) > dragThreshold) {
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
    if (!_isMouseDown) {
        if (engine::Input::GetMouseButtonDown(0)) {
            _isMouseDown = true;
            _firstTouchPos = engine::Input::mousePosition();
        }
        return;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        _isMouseDown = false;
        _isDrag = false;
    } else {
        OnTouchMove(engine::Input::mousePosition());
    }
}

void GestureController::OnTouchBegin(Vector3 position) {
    _firstTouchPos = position;
}

void GestureController::OnTouchMove(Vector3 position) {
    if (_isDrag) return;
    if (Vector3::Distance(_firstTouchPos, position) > dragThreshold) {
        _isDrag = true;
        OnBeginDrag();
    }
}

void GestureController::OnTouchEnd(Vector3 position) {
    (void)position;
    _isDrag = false;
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
