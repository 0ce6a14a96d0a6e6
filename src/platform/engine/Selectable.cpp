/*
 * Checks a control's own flag and liveness first, and asks the canvas groups only after both pass.
 */
#include "platform/engine/Selectable.h"

#include "platform/engine/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    if (!IsAlive()) return false;
    return CanvasGroup::GroupsAllowInteraction(sceneObject());
}

}  // namespace engine
