/*
 * Reports a trigger contact to the level only while the cone is lit and the collider belongs to
 * the hero, and finds a beam's cone and spotlight among its descendants.
 */
#include "gameplay/watcher/WatcherBeamCone.h"

#include "gameplay/room/ChildPath.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void WatcherBeamCone::Hit(engine::Collider2D& other) {
    if (!beamActive) return;
    WatcherBeamHost* host = WatcherBeamHost::current();
    if (!host) return;
    engine::SceneObject* hero = host->heroObject();
    // The match is by object identity, so contacts with other objects are dropped, and so is every
    // contact while there is no hero.
    if (!hero || &other.sceneObject() != hero) return;
    host->ReactToBeamHit(isPrincipal);
}

void WatcherBeamConeAndSpotlight::RemapReferences(const engine::CloneMap& map) {
    map.Remap(cone);
    map.Remap(spotlight);
}

void WatcherBeamConeAndSpotlight::Resolve() {
    auto& self = sceneObject();
    // This runs at creation and again at start; a reference already set, in code or by the first
    // pass, is kept.
    if (!cone && !conePath.empty()) {
        engine::Ref<engine::SceneObject> coneObject;
        if (ResolveChild(self, conePath, coneObject, "WatcherBeamConeAndSpotlight"))
            cone = engine::Ref<WatcherBeamCone>(coneObject->GetComponent<WatcherBeamCone>());
    }
    if (!spotlight) ResolveChild(self, spotlightPath, spotlight, "WatcherBeamConeAndSpotlight");
}

}  // namespace Zintar
