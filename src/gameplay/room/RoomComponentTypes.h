#pragma once
// The room's components as template descriptions name them: "Room", "Seat"
// and "Table", each reading the descendant names of its references from its
// settings (Room: "openedDoor", "closedDoor", "watcherPosition",
// "principalPosition", "disgustingFood"; Seat: "visual", "sittingSpot",
// "standupSpot", "hotSpots" (a list); Table: "visual", "zOffsetMarkers" (a
// list), "upperBound", "lowerBound", "leftBound", "rightBound").
namespace Zintar {

class RoomComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
