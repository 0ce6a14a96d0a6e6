#pragma once
// Pointer clicks, drags and wheel turns on UI elements, delivered as the event
// system would after a pointer went down and up over the element, moved
// while held, or turned the wheel over it: what tests and the window use to
// press buttons, tap masks and move scroll views.
//
// A click on an object reaches it only when the object is live and active in
// the hierarchy, lies under an enabled Canvas (on itself or an ancestor) and
// no governing canvas group has blocksRaycasts off (CanvasGroup.h). It is then
// handled by the nearest object, from the clicked one up through its
// ancestors, that has an active and enabled component taking clicks
// (IPointerClickHandler: Button, Toggle, EventTrigger); every such component
// of that object gets it, in component order. A handler's exception is logged
// on the engine's error channel and the others still run.
//
// The wheel goes the same way to components taking it (IScrollHandler). A
// drag is given to one object for its whole course: the receiver, found as
// for a click among components taking drags (IDragHandler) when the drag
// begins; its begin, moves and end go to that object's components with the
// matching handler while they are active and enabled.
#include "platform/engine/EventData.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class Button;

class UiPointer {
public:
    // Clicks the object; true when some component handled the click.
    static bool Tap(SceneObject& target, const PointerEventData& eventData = {});
    // Clicks the button's object.
    static bool Press(Button& button);
    // Whether a click on the object would reach it (the first three rules above).
    static bool IsReachable(const SceneObject& target);

    // The wheel over the object; true when some component took it.
    static bool Scroll(SceneObject& target, const PointerEventData& eventData);
    // The object a drag starting on the target goes to; null when none.
    static SceneObject* DragReceiver(SceneObject& target);
    // A drag's steps on its receiver; true when some component took the step.
    static bool BeginDrag(SceneObject& receiver, const PointerEventData& eventData);
    static bool Drag(SceneObject& receiver, const PointerEventData& eventData);
    static bool EndDrag(SceneObject& receiver, const PointerEventData& eventData);
};

}  // namespace engine
