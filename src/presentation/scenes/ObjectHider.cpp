/*
 * Looks up scene objects by name and by tag, switches them off, and later switches the same ones
 * back on. Deactivate keeps what it found in deactivations_, and Reactivate works from that list
 * instead of searching again, because the name lookup finds active objects and would miss the
 * hidden ones.
 */
#include "presentation/scenes/ObjectHider.h"

#include "platform/engine/Tags.h"
#include "presentation/scenes/SceneLog.h"

namespace Zintar::SceneManager {

ObjectHider::ObjectHider(const ObjectHider& other)
    : engine::CopyableComponent<ObjectHider>(other),
      deactivateByName(other.deactivateByName),
      deactivateByTag(other.deactivateByTag),
      deactivate(other.deactivate),
      reactivate(other.reactivate) {}

std::vector<engine::SceneObject*> ObjectHider::GetDeactivations() const {
    std::vector<engine::SceneObject*> found;
    if (deactivateByName)
        for (const std::string& name : *deactivateByName)
            if (engine::SceneObject* object = engine::SceneObject::Find(name)) found.push_back(object);
    if (deactivateByTag) {
        std::vector<engine::SceneObject*> tagged;
        for (const std::string& tag : *deactivateByTag) {
            // The try sits inside the loop, so a failing tag does not stop the tags after it.
            try {
                for (engine::SceneObject* object : engine::Tags::FindGameObjectsWithTag(tag)) tagged.push_back(object);
            } catch (const std::exception&) {
                // An unknown tag hides nothing.
            }
        }
        // Nothing removes duplicates: an object matched by both a name and a tag is listed, logged
        // and switched off twice.
        found.insert(found.end(), tagged.begin(), tagged.end());
    }
    return found;
}

void ObjectHider::Deactivate() {
    if (!deactivate) return;
    // References are taken before the first SetActive, so an object that disappears while others
    // are being hidden reads as null and is skipped.
    std::vector<engine::Ref<engine::SceneObject>> hidden;
    for (engine::SceneObject* object : GetDeactivations()) hidden.emplace_back(object);
    deactivations_ = hidden;
    for (const auto& object : hidden) {
        if (!object) continue;
        SceneLog::Info("SceneLoader deactivating {0}", object->name());
        object->SetActive(false);
    }
}

void ObjectHider::Reactivate() {
    if (!reactivate || !deactivations_) return;
    for (const auto& object : *deactivations_) {
        if (!object) continue;
        SceneLog::Info("SceneLoader reactivating {0}", object->name());
        object->SetActive(true);
    }
}

}  // namespace Zintar::SceneManager
