#pragma once
// Resources packed with the application, loaded by path.
//
// For now these are templates: object trees registered under a path with a
// builder, built at the first load and kept for later loads (the same object
// every time). Templates live under one inactive, persistent holder object
// named "[Resources]", so nothing of a template runs (no creation, no
// updates) and it survives scene loads, while a template whose root is itself
// active gives active copies: Instantiate(template) makes a root copy whose
// creation runs at once. Paths are keys of this registry only; nothing here
// touches the file system.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/SceneObject.h"

namespace engine {

class Resources {
public:
    // Fills the template's root (already named and placed under the holder);
    // children are created under it.
    using Builder = std::function<void(SceneObject& root)>;

    // Registers the template at the path, replacing (and destroying) an
    // earlier one. Throws std::invalid_argument for an empty path or builder.
    static void AddTemplate(std::string path, std::string name, Builder build);
    static bool Contains(std::string_view path);

    // The template at the path, built on first use; nullptr when nothing is
    // registered there or its builder failed (the failure is logged on the
    // engine's error channel and nothing of it is kept).
    static SceneObject* LoadTemplate(std::string_view path);

    // The template as T: the scene object itself, or the first component of
    // type T on its root; nullptr when missing or of another type.
    template <class T>
    static T* Load(std::string_view path) {
        SceneObject* found = LoadTemplate(path);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return found;
        } else {
            return found->GetComponent<T>();
        }
    }

    // Asks to release the loaded assets that nothing references any more
    // (ResourcesUnloading.cpp). The only loaded resources are the templates,
    // which stay registered, so there is nothing to free yet; each request is
    // counted so that callers can be checked for asking.
    static void UnloadUnusedAssets();
    static int UnloadUnusedAssetsRequests();

    // Forgets every registration and destroys the templates built so far.
    static void ResetForTests();
};

}  // namespace engine
