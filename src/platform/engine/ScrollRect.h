#pragma once
// The UI scroll view as state: where it is scrolled to (0..1 on each axis,
// vertical 1 at the top), its velocity, and whether it takes touches.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

class ScrollRect final : public CopyableComponent<ScrollRect> {
public:
    float verticalNormalizedPosition = 1;
    float horizontalNormalizedPosition = 0;
    Vector2 velocity{};
};

// The legacy on-screen text of an object (drawn outside any canvas).
class GUIText final : public CopyableComponent<GUIText> {
public:
    std::string text;
};

}  // namespace engine
