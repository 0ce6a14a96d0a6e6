#pragma once
// The room background of a level: its two door drawings and the anchors under
// which the level build places the watcher and the principal. At creation the
// door is shown closed and the component disables itself (it has no per-frame
// work); the principal's beam opens and closes the door.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class Room : public engine::CopyableComponent<Room> {
public:
    engine::Ref<engine::SceneObject> openedDoor;
    engine::Ref<engine::SceneObject> closedDoor;
    engine::Ref<engine::SceneObject> watcherPosition;
    engine::Ref<engine::SceneObject> principalPosition;
    // Part of the template; no behaviour uses it.
    engine::Ref<engine::SceneObject> disgustingFood;

    // Hides closedDoor and shows openedDoor; CloseDoor the reverse. A missing
    // drawing is skipped.
    void OpenDoor();
    void CloseDoor();

    // Names of descendants that fill the references above at creation (from a
    // template description); references set in code win.
    std::string openedDoorPath = "openedDoor";
    std::string closedDoorPath = "closedDoor";
    std::string watcherPositionPath = "watcherPosition";
    std::string principalPositionPath = "principalPosition";
    std::string disgustingFoodPath;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
};

}  // namespace Zintar
