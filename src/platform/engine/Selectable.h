#pragma once
// The base of UI controls that take input (buttons, toggles): their own
// interactable flag, combined with the canvas groups above them.
#include "platform/engine/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // The own flag and every governing canvas group (CanvasGroup.h) allow input.
    bool IsInteractable() const;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
};

}  // namespace engine
