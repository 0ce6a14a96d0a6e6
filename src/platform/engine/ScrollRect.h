#pragma once
// The UI scroll view as state: where it is scrolled to (0..1 on each axis,
// vertical 1 at the top), its velocity, and whether it takes touches; the
// content it scrolls and whether a released drag keeps moving (inertia).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"

namespace engine {

class ScrollRect final : public CopyableComponent<ScrollRect> {
public:
    float verticalNormalizedPosition = 1;
    float horizontalNormalizedPosition = 0;
    Vector2 velocity{};
    bool inertia = true;
    Ref<SceneObject> content;

    // Stops the scroll where it is.
    void StopMovement() { velocity = {}; }
    void RemapReferences(const CloneMap& map) override { map.Remap(content); }
};

// The legacy on-screen text of an object (drawn outside any canvas).
class GUIText final : public CopyableComponent<GUIText> {
public:
    std::string text;
};

}  // namespace engine
