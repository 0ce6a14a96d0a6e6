#pragma once
// The room's components as template descriptions name them: "Room", "Seat"
// and "Table", each reading the descendant names of its references from its
// settings (Room: "openedDoor", "closedDoor", "watcherPosition",
// "principalPosition", "disgustingFood"; Seat: "visual", "sittingSpot",
// "standupSpot", "hotSpots" (a list); Table: "visual", "zOffsetMarkers" (a
// list), "upperBound", "lowerBound", "leftBound", "rightBound"). Register also
// names the level's physics layers, unless a name is taken already.
namespace Zintar {

class RoomComponentTypes {
public:
    // The layers of touch areas (seats and the safe zone), of obstacles and of
    // touch blockers (objects tagged "TouchBlocker").
    static constexpr const char* TouchAreas = "TouchAreas";
    static constexpr const char* Obstacles = "Obstacles";
    static constexpr const char* TouchBlockers = "TouchBlockers";
    static constexpr int TouchAreasLayer = 8;
    static constexpr int ObstaclesLayer = 9;
    static constexpr int TouchBlockersLayer = 10;

    static void Register();
};

}  // namespace Zintar
