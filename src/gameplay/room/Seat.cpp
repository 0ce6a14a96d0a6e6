/*
 * Fills a seat's references from child paths at creation and redirects them when the seat is
 * cloned.
 */
#include "gameplay/room/Seat.h"

#include "gameplay/room/ChildPath.h"

namespace Zintar {

void Seat::RemapReferences(const engine::CloneMap& map) {
    map.Remap(patron);
    map.Remap(visual);
    for (auto& spot : hotSpots) map.Remap(spot);
    map.Remap(standupSpot);
    map.Remap(sittingSpot);
    map.Remap(pickup);
}

void Seat::OnCreate() {
    auto& self = sceneObject();
    ResolveChild(self, visualPath, visual, "Seat");
    ResolveChild(self, standupSpotPath, standupSpot, "Seat");
    ResolveChild(self, sittingSpotPath, sittingSpot, "Seat");
    // One hot spot set in code is enough to skip the whole path list. Paths that name nothing add
    // no entry.
    if (hotSpots.empty()) {
        for (const auto& path : hotSpotPaths) {
            engine::Ref<engine::SceneObject> spot;
            if (ResolveChild(self, path, spot, "Seat")) hotSpots.push_back(spot);
        }
    }
}

}  // namespace Zintar
