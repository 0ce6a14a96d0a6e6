/*
 * Fills an object reference from a child path and leaves a reference that is already set
 * untouched.
 */
#include "gameplay/room/ChildPath.h"

#include "platform/engine/Debug.h"

namespace Zintar {

bool ResolveChild(engine::SceneObject& root, const std::string& path, engine::Ref<engine::SceneObject>& ref,
                  std::string_view who) {
    // A set ref returns true without a lookup; an empty ref with an empty path returns false
    // without a warning.
    if (ref.Get() || path.empty()) return ref.Get() != nullptr;
    engine::Transform* found = root.transform().Find(path);
    if (!found) {
        engine::Debug::LogWarning(std::string(who) + ": " + root.name() + " has no child \"" + path + "\"");
        return false;
    }
    ref = engine::Ref<engine::SceneObject>(&found->sceneObject());
    return true;
}

}  // namespace Zintar
