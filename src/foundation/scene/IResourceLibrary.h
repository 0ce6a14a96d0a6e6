#pragma once
// Anything that hands out resources by name, synchronously: the asset
// managers, scene controllers and preloaders implement it. A resource is a
// template (a dormant scene object); asked for as T it is the object itself
// (T = SceneObject) or the first component of type T on its root.
#include <string>
#include <type_traits>

#include "platform/engine/SceneObject.h"

namespace Zintar {

// Whether a found template serves as the type asked for; lets a library that
// looks in several places pass over a resource of another type.
using ResourceTypeTest = bool (*)(engine::SceneObject& resource);

class IResourceLibrary {
public:
    virtual ~IResourceLibrary() = default;

    // GetResource<T>(name, false).
    template <class T>
    T* GetResource(const std::string& name) {
        return GetResource<T>(name, false);
    }
    // The resource of that name as T, or nullptr when the library has none of
    // that type. With isCascading a library may look in further places first
    // (the asset managers: the framework folders); libraries without such
    // places ignore it.
    template <class T>
    T* GetResource(const std::string& name, bool isCascading) {
        return ResourceAs<T>(FindResourceOf(name, isCascading, &Serves<T>));
    }

    // The template as T: itself or its root's first component of type T.
    template <class T>
    static T* ResourceAs(engine::SceneObject* resource) {
        if (!resource) return nullptr;
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return resource;
        } else {
            return resource->GetComponent<T>();
        }
    }
    template <class T>
    static bool Serves(engine::SceneObject& resource) {
        return ResourceAs<T>(&resource) != nullptr;
    }

protected:
    // The template object of that name, or nullptr.
    virtual engine::SceneObject* FindResource(const std::string& name) = 0;
    // The lookup behind GetResource: libraries with a cascade or several
    // stores override it; the default is FindResource(name).
    virtual engine::SceneObject* FindResourceOf(const std::string& name, bool isCascading, ResourceTypeTest serves) {
        (void)isCascading;
        (void)serves;
        return FindResource(name);
    }
};

}  // namespace Zintar
