#pragma once
// What the UI's pointer events carry, and the interfaces of components that
// take a pointer click (buttons, toggles, event triggers), a drag or the
// mouse wheel (scroll views).
#include "platform/engine/EventSystem.h"
#include "platform/engine/Vector2.h"

namespace engine {

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
};

class PointerEventData : public BaseEventData {
public:
    // The mouse's id, or the finger id of a touch.
    int pointerId = EventSystem::DefaultPointer;
    // Screen pixels.
    Vector2 position;
    // A drag: screen pixels moved since the previous drag event (lower-left origin, y up).
    Vector2 delta;
    // The mouse wheel: notches turned, y above 0 away from the player (up).
    Vector2 scrollDelta;
    // Screen pixels per unit of the canvas the event's object is drawn on
    // (what the sender placed it at), so handlers can turn pixels into canvas units.
    float pixelsPerUnit = 1;
};

// A component that acts on a click of its object (see UiPointer.h for delivery).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// Drags reach the one object that took the drag's beginning (see UiPointer.h).
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& eventData) = 0;
};

}  // namespace engine
