/*
 * Fills in a power-up's renderers from child paths at creation, and passes the same three
 * references through the clone map when the object is copied.
 */
#include "gameplay/powerups/Powerup.h"

#include "gameplay/room/ChildPath.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void Powerup::RemapReferences(const engine::CloneMap& map) {
    map.Remap(bodyR);
    map.Remap(shadowR);
    map.Remap(glitter);
}

void Powerup::OnCreate() {
    auto part = [this](const std::string& path, engine::Ref<engine::Renderer>& renderer) {
        // A renderer that is already set wins over its path.
        if (renderer || path.empty()) return;
        engine::Ref<engine::SceneObject> child;
        // A path that does not resolve leaves the part unset.
        if (!ResolveChild(sceneObject(), path, child, "Powerup")) return;
        if (auto* r = child->GetComponent<engine::Renderer>()) renderer = engine::Ref<engine::Renderer>(r);
    };
    part(bodyPath, bodyR);
    part(shadowPath, shadowR);
    part(glitterPath, glitter);
}

}  // namespace Zintar
