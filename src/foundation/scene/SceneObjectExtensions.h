#pragma once
// Operations on scene objects: layers over a subtree, persistence, and
// component lookups that find nothing as nullptr rather than failing.
#include <vector>

#include "platform/engine/SceneObject.h"

namespace Zintar {

class SceneObjectExtensions {
public:
    // Sets the layer of the object and of every object below it.
    static void MoveToLayer(engine::SceneObject& object, int layer);

    // Marks the object's tree to survive scene loads; returns the object.
    static engine::SceneObject& DontDestroyOnLoad(engine::SceneObject& object);

    // The object's first T; a new one added when it has none.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* AddMissingComponent(engine::SceneObject& object) {
        if (T* found = object.GetComponent<T>()) return found;
        return object.AddComponent<T>();
    }

    // The first of the object's components whose class is T, derives from it
    // or implements it as an interface, in the engine's order; nullptr when none.
    template <class T>
    static T* GetComponentOrInterface(const engine::SceneObject& object) {
        for (engine::Component* c : object.GetAllComponents())
            if (auto* found = dynamic_cast<T*>(c)) return found;
        return nullptr;
    }

    // For each direct child in index order, its first T when it has one.
    template <class T>
    static std::vector<T*> GetComponentsInImmediateChildren(const engine::SceneObject& object) {
        std::vector<T*> out;
        const engine::Transform& t = object.transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (T* found = t.GetChild(i)->sceneObject().GetComponent<T>()) out.push_back(found);
        return out;
    }

    // The first of those; nullptr when no child has one.
    template <class T>
    static T* GetComponentInImmediateChildren(const engine::SceneObject& object) {
        auto all = GetComponentsInImmediateChildren<T>(object);
        return all.empty() ? nullptr : all.front();
    }
};

}  // namespace Zintar
