#pragma once
// Scene references that a scene description names by path: an object below
// a root ("Hud/Shop", or the root's own name for the root), and a field
// filled from a table of field name → path with that object, or with its
// component of the field's type.
//
// Rules: a field already set is kept; a key the table lacks leaves the field
// as it is; a path that names nothing is logged as a warning under `owner`
// ("MapUI - the scene has no object at Hud/Shop") and leaves the field empty;
// an object without the component leaves it empty too.
#include <map>
#include <string>
#include <type_traits>

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::PathLinks {

inline engine::SceneObject* Below(engine::Transform& root, const std::string& path, const std::string& owner) {
    if (path.empty()) return nullptr;
    auto* found = path == root.sceneObject().name() ? &root : root.Find(path);
    if (!found) engine::Debug::LogWarning(owner + " - the scene has no object at " + path);
    return found ? &found->sceneObject() : nullptr;
}

template <class T>
void Link(engine::Transform& root, const std::map<std::string, std::string>& links, const char* key,
          engine::Ref<T>& ref, const std::string& owner) {
    if (ref) return;
    const auto it = links.find(key);
    if (it == links.end()) return;
    auto* object = Below(root, it->second, owner);
    if (!object) return;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        ref = engine::Ref<engine::SceneObject>(object);
    else if (auto* component = object->GetComponent<T>())
        ref = engine::Ref<T>(component);
}

}  // namespace Zintar::PathLinks
