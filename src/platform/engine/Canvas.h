#pragma once
// The root of a UI: elements receive pointer clicks only below an enabled
// canvas (see UiPointer.h).
#include "platform/engine/Component.h"

namespace engine {

class Canvas final : public CopyableComponent<Canvas> {
public:
    // The nearest enabled canvas on the object or its ancestors; none when there is none.
    static Canvas* Of(const SceneObject& object);
};

}  // namespace engine
