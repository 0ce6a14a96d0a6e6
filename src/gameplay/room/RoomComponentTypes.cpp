/*
 * Names three physics layers, then registers a factory for each of the room's components that
 * turns template settings into a component. The factories store path strings only; the components
 * look up the named objects later, in their own OnCreate.
 */
#include "gameplay/room/RoomComponentTypes.h"

#include <memory>

#include "gameplay/room/Room.h"
#include "gameplay/room/Seat.h"
#include "gameplay/room/Table.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

void NameLayer(int layer, const char* name) {
    using engine::LayerMask;
    // Stops when either side is taken: the name already has a layer, or the layer already has a
    // name. If layer 8 is unnamed and "TouchAreas" is unknown, the two are paired; if layer 8 has
    // another name, that name stays.
    if (LayerMask::NameToLayer(name) >= 0 || !LayerMask::LayerToName(layer).empty()) return;
    LayerMask::SetLayerName(layer, name);
}

}  // namespace

void RoomComponentTypes::Register() {
    NameLayer(TouchAreasLayer, TouchAreas);
    NameLayer(ObstaclesLayer, Obstacles);
    NameLayer(TouchBlockersLayer, TouchBlockers);
    using engine::ComponentSettings;
    engine::ComponentTypes::Register("Room", [](const ComponentSettings& s) {
        auto room = std::make_shared<Room>();
        s.Read("openedDoor", room->openedDoorPath);
        s.Read("closedDoor", room->closedDoorPath);
        s.Read("watcherPosition", room->watcherPositionPath);
        s.Read("principalPosition", room->principalPositionPath);
        s.Read("disgustingFood", room->disgustingFoodPath);
        return room;
    });
    engine::ComponentTypes::Register("Seat", [](const ComponentSettings& s) {
        auto seat = std::make_shared<Seat>();
        s.Read("visual", seat->visualPath);
        s.Read("sittingSpot", seat->sittingSpotPath);
        s.Read("standupSpot", seat->standupSpotPath);
        s.Read("hotSpots", seat->hotSpotPaths);
        return seat;
    });
    engine::ComponentTypes::Register("Table", [](const ComponentSettings& s) {
        auto table = std::make_shared<Table>();
        s.Read("visual", table->visualPath);
        s.Read("zOffsetMarkers", table->zOffsetMarkerPaths);
        s.Read("upperBound", table->upperBoundPath);
        s.Read("lowerBound", table->lowerBoundPath);
        s.Read("leftBound", table->leftBoundPath);
        s.Read("rightBound", table->rightBoundPath);
        return table;
    });
}

}  // namespace Zintar
