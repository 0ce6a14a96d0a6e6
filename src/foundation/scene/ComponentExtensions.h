#pragma once
// Operations on components, through their objects.
#include "foundation/scene/TransformExtensions.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class ComponentExtensions {
public:
    // GetComponentnsInSubtree of the component's transform.
    template <class T>
    static Sequence<T*> GetComponentsInSubtree(const engine::Component& component) {
        return TransformExtensions::GetComponentnsInSubtree<T>(component.transform());
    }

    // Marks the component's object to survive scene loads; returns the component.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T& DontDestroyOnLoad(T& component) {
        engine::DontDestroyOnLoad(&component);
        return component;
    }
};

}  // namespace Zintar
