#pragma once
// A scene component's references as scene data names them: "links", an
// object of field name to the path of an object below the component's own
// ("" or "." is the object itself; inactive objects count). Resolved when
// the component is created, when its whole copied tree exists; a reference
// already set is kept, and a path that finds nothing is logged and leaves
// the reference empty. A reference to a scene object takes the object, one
// to a component the object's first component of that kind.
#include <map>
#include <string>
#include <type_traits>

#include "platform/engine/Debug.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class SceneLinks {
public:
    std::map<std::string, std::string> paths;

    // Reads "links" from the settings; false when there is none.
    bool Read(const engine::ComponentSettings& settings) { return settings.Read("links", paths); }

    template <class T>
    void Link(const engine::Component& owner, const char* field, engine::Ref<T>& ref) const {
        if (ref) return;
        const auto it = paths.find(field);
        if (it == paths.end()) return;
        engine::SceneObject* object = Below(owner, it->second);
        if (!object) return;
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            ref = engine::Ref<engine::SceneObject>(object);
        } else if (auto* component = object->GetComponent<T>()) {
            ref = engine::Ref<T>(component);
        } else {
            engine::Debug::LogWarning(owner.sceneObject().name() + ": the object at " + it->second + " has no component for " +
                                      field);
        }
    }

private:
    static engine::SceneObject* Below(const engine::Component& owner, const std::string& path) {
        auto& own = owner.sceneObject();
        if (path.empty() || path == ".") return &own;
        auto* found = own.transform().Find(path);
        if (!found) engine::Debug::LogWarning(own.name() + ": no object at " + path + " for a link");
        return found ? &found->sceneObject() : nullptr;
    }
};

}  // namespace Zintar
