#pragma once
// Pointer clicks on UI elements, delivered as the event system would after a
// pointer went down and up over the element: what tests (and a future window)
// use to press buttons and tap masks.
//
// A click on an object reaches it only when the object is live and active in
// the hierarchy, lies under an enabled Canvas (on itself or an ancestor) and
// no governing canvas group has blocksRaycasts off (CanvasGroup.h). It is then
// handled by the nearest object, from the clicked one up through its
// ancestors, that has an active and enabled component taking clicks
// (IPointerClickHandler: Button, Toggle, EventTrigger); every such component
// of that object gets it, in component order. A handler's exception is logged
// on the engine's error channel and the others still run.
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
};

}  // namespace engine
