#pragma once
// Anything that hands out resources by name, synchronously: the asset
// managers, scene controllers and preloaders implement it. This is its
// least form, what the object pool needs; the asset managers add their own
// operations on top.
#include <string>
#include <type_traits>

#include "platform/engine/SceneObject.h"

namespace Zintar {

class IResourceLibrary {
public:
    virtual ~IResourceLibrary() = default;

    // The resource of that name as T (a template's scene object, or a
    // component on its root), or nullptr when the library has none of that type.
    template <class T>
    T* GetResource(const std::string& name) {
        engine::SceneObject* found = FindResource(name);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return found;
        } else {
            return found->GetComponent<T>();
        }
    }

protected:
    // The template object of that name, or nullptr.
    virtual engine::SceneObject* FindResource(const std::string& name) = 0;
};

}  // namespace Zintar
