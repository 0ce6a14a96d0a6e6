#pragma once
// Making an object to carry one component.
#include <string>
#include <typeinfo>

#include "platform/engine/SceneObject.h"

namespace Zintar {

class ComponentUtils {
public:
    // A new object named `name` (the component type's short name when empty)
    // with one new T, surviving scene loads when `persistent`.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* CreateComponentObject(bool persistent, const std::string& name) {
        auto* object = engine::SceneObject::Create(name.empty() ? ShortTypeName(typeid(T)) : name);
        T* component = object->AddComponent<T>();
        if (persistent) engine::DontDestroyOnLoad(object);
        return component;
    }

    // The type's name without namespaces ("ObjectPool" for Zintar::ObjectPool).
    static std::string ShortTypeName(const std::type_info& type);
};

}  // namespace Zintar
