/*
 * Fills a table's references from child paths at creation, redirects them on cloning, and picks
 * the highest of its depth markers.
 */
#include "gameplay/room/Table.h"

#include "gameplay/room/ChildPath.h"

namespace Zintar {

engine::SceneObject* Table::GetHighestMarker() const {
    engine::SceneObject* highest = nullptr;
    for (const auto& marker : zOffsetMarkers) {
        auto* m = marker.Get();
        if (!m) continue;
        // The strict comparison keeps the earlier marker on a tie: heights 1, 3, 3 give the second
        // marker.
        if (!highest || m->transform().position().y > highest->transform().position().y) highest = m;
    }
    return highest;
}

void Table::RemapReferences(const engine::CloneMap& map) {
    map.Remap(upperBoundLocator);
    map.Remap(lowerBoundLocator);
    map.Remap(leftBoundLocator);
    map.Remap(rightBoundLocator);
    map.Remap(visual);
    map.Remap(safeZonePosHolder);
    for (auto& marker : zOffsetMarkers) map.Remap(marker);
}

void Table::OnCreate() {
    auto& self = sceneObject();
    ResolveChild(self, visualPath, visual, "Table");
    ResolveChild(self, upperBoundPath, upperBoundLocator, "Table");
    ResolveChild(self, lowerBoundPath, lowerBoundLocator, "Table");
    ResolveChild(self, leftBoundPath, leftBoundLocator, "Table");
    ResolveChild(self, rightBoundPath, rightBoundLocator, "Table");
    // Markers set in code replace the path list as a whole. A path that names nothing adds no
    // entry, so the list can be shorter than zOffsetMarkerPaths.
    if (zOffsetMarkers.empty()) {
        for (const auto& path : zOffsetMarkerPaths) {
            engine::Ref<engine::SceneObject> marker;
            if (ResolveChild(self, path, marker, "Table")) zOffsetMarkers.push_back(marker);
        }
    }
}

}  // namespace Zintar
