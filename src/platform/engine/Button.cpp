/*
 * Turns a pointer click into onClick unless the button is inactive, disabled or not interactable.
 */
#include "platform/engine/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
