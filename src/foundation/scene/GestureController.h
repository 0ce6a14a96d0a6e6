#pragma once
// Swipe detection from touches (iOS and Android) or the mouse (elsewhere),
// read each frame.
//
// Mouse: idle; button 0 down holds (and keeps the press position); a move
// of more than dragThreshold pixels (straight-line distance) from there
// starts a drag and reports one swipe; button up returns to idle. So a press
// reports at most one swipe.
// Touches: a touch's positions are recorded as it begins (a new record) and
// moves; when it ends, the first and last recorded positions are compared
// per axis, and a difference above dragThreshold on either reports a swipe.
// An ended touch with nothing recorded does nothing.
#include <vector>

#include "foundation/scene/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class GestureController : public engine::CopyableComponent<GestureController> {
public:
    GestureController() = default;
    // A copy has the settings; its handlers and gesture state start empty.
    GestureController(const GestureController& other)
        : engine::CopyableComponent<GestureController>(other), dragThreshold(other.dragThreshold) {}

    // Raised for each swipe.
    Event<> OnSwipeEvent;
    float dragThreshold = 0.05f;
    // The positions of the current touch gesture, in order.
    std::vector<engine::Vector3> touchPositions;

    // Back to idle: no press, no drag, nothing recorded.
    void Reset();

    void UpdateTouches();
    void UpdateMouse();
    // Keeps the gesture's first position.
    void OnTouchBegin(engine::Vector3 position);
    // Starts a drag (and reports a swipe) once the position is far enough from the first one.
    void OnTouchMove(engine::Vector3 position);
    // Ends a drag.
    void OnTouchEnd(engine::Vector3 position);
    void OnBeginDrag();
    void OnDrag() {}
    void OnEndDrag() {}
    void OnSwipeDetected();

    bool isDrag() const { return isDrag_; }
    bool isMouseDown() const { return isMouseDown_; }
    engine::Vector3 firstTouchPosition() const { return firstTouchPos_; }
    engine::Vector3 lastTouchPosition() const { return lastTouchPosition_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector3 firstTouchPos_;
    engine::Vector3 lastTouchPosition_;
    bool isDrag_ = false;
    bool isMouseDown_ = false;
};

}  // namespace Zintar
