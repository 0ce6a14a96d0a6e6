#pragma once
// A table obstacle of the room: its extent (kept within the room by the layout
// editor), its drawing, and the depth markers whose highest one sets the
// drawing's depth in the level build. Its object carries a collider on the
// layer "Obstacles". No behaviour of its own.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class Table : public engine::CopyableComponent<Table> {
public:
    engine::Ref<engine::SceneObject> upperBoundLocator;
    engine::Ref<engine::SceneObject> lowerBoundLocator;
    engine::Ref<engine::SceneObject> leftBoundLocator;
    engine::Ref<engine::SceneObject> rightBoundLocator;
    engine::Ref<engine::SceneObject> visual;
    // Part of the template; no behaviour uses it.
    engine::Ref<engine::SceneObject> safeZonePosHolder;
    std::vector<engine::Ref<engine::SceneObject>> zOffsetMarkers;

    // The marker with the greatest world y; of equal heights the first listed;
    // nullptr when there is none (destroyed markers are passed over).
    engine::SceneObject* GetHighestMarker() const;

    // Names of descendants that fill the references above at creation (from a
    // template description); references set in code win.
    std::string visualPath = "visual";
    std::vector<std::string> zOffsetMarkerPaths;
    std::string upperBoundPath;
    std::string lowerBoundPath;
    std::string leftBoundPath;
    std::string rightBoundPath;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
};

}  // namespace Zintar
