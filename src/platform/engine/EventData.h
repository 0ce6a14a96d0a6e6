#pragma once
// What the UI's pointer events carry, and the interface of components that
// take a pointer click (buttons, toggles, event triggers).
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
};

// A component that acts on a click of its object (see UiPointer.h for delivery).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
