/*
 * Looks up the active event system by scanning the scene, and records which pointer ids are over
 * an object.
 */
#include "platform/engine/EventSystem.h"

#include "platform/engine/SceneObject.h"

namespace engine {

EventSystem* EventSystem::current() {
    // Searched afresh on each call, so the result can change between calls; the first enabled one
    // wins, and callers must handle null.
    for (SceneObject* o : AllSceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (EventSystem* e : o->GetComponents<EventSystem>())
            if (e->enabled()) return e;
    }
    return nullptr;
}

void EventSystem::SetPointerOverGameObject(int pointerId, bool over) {
    if (over) {
        over_.insert(pointerId);
    } else {
        over_.erase(pointerId);
    }
}

}  // namespace engine
