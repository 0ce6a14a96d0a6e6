/*
 * Climbs from the object itself through its parents, passing over disabled canvases until an
 * enabled one turns up.
 */
#include "platform/engine/Canvas.h"

namespace engine {

Canvas* Canvas::Of(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (Canvas* canvas : t->sceneObject().GetComponents<Canvas>())
            if (canvas->enabled()) return canvas;
    return nullptr;
}

}  // namespace engine
