/*
 * Applies layer and persistence changes to scene objects, walking a subtree with an explicit stack
 * instead of recursion.
 */
#include "foundation/scene/SceneObjectExtensions.h"

#include "foundation/scene/TransformExtensions.h"

namespace Zintar {

void SceneObjectExtensions::MoveToLayer(engine::SceneObject& object, int layer) {
    std::vector<engine::Transform*> stack{&object.transform()};
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        node->sceneObject().SetLayer(layer);
        // Children are stacked whatever their own layer was, so objects already on the target
        // layer do not cut the walk short.
        for (engine::Transform* child : TransformExtensions::GetChildren(*node)) stack.push_back(child);
    }
}

engine::SceneObject& SceneObjectExtensions::DontDestroyOnLoad(engine::SceneObject& object) {
    engine::DontDestroyOnLoad(&object);
    return object;
}

}  // namespace Zintar
