/*
 * Looks up a room's child objects when it is created and swaps its two door drawings, hiding one
 * as it shows the other.
 */
#include "gameplay/room/Room.h"

#include "gameplay/room/ChildPath.h"

namespace Zintar {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void Room::OpenDoor() {
    Show(closedDoor, false);
    Show(openedDoor, true);
}

void Room::CloseDoor() {
    Show(closedDoor, true);
    Show(openedDoor, false);
}

// A reference left out here would keep pointing at the object the room was cloned from.
void Room::RemapReferences(const engine::CloneMap& map) {
    map.Remap(openedDoor);
    map.Remap(closedDoor);
    map.Remap(watcherPosition);
    map.Remap(principalPosition);
    map.Remap(disgustingFood);
}

void Room::OnCreate() {
    auto& self = sceneObject();
    ResolveChild(self, openedDoorPath, openedDoor, "Room");
    ResolveChild(self, closedDoorPath, closedDoor, "Room");
    ResolveChild(self, watcherPositionPath, watcherPosition, "Room");
    ResolveChild(self, principalPositionPath, principalPosition, "Room");
    ResolveChild(self, disgustingFoodPath, disgustingFood, "Room");
    // Has to follow the lookups: with the door references still empty, Show would change nothing.
    CloseDoor();
    SetEnabled(false);
}

}  // namespace Zintar
