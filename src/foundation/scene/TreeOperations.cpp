/*
 * Duplicates an object with its subtree through the engine's Instantiate and returns the copy's
 * transform; keepName renames only the copied root.
 */
#include "foundation/scene/TreeOperations.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

engine::Transform* TreeOperations::Clone(engine::Transform* transform, bool keepName) {
    if (!transform) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(transform->sceneObject());
    if (keepName) copy->SetName(transform->sceneObject().name());
    return &copy->transform();
}

}  // namespace Zintar
