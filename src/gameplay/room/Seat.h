#pragma once
// One touch area of the room (a seat, or the safe zone where the hero starts):
// where the hero stands when it comes here (the nearest reachable hot spot),
// gets up and sits, and what is on it (a patron placed by the level build, a
// pickup or power-up). The seat's object carries a 2D collider on the layer
// "TouchAreas"; the hero is in the safe zone while it stands within the safe
// zone's collider. No behaviour of its own: the level build fills it, the
// actors read and write it.
//
// The patron and the pickup are the actors' components, held without their
// types (the actors build on this folder); read them with GetPatron<T>() and
// GetPickup<T>().
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class Seat : public engine::CopyableComponent<Seat> {
public:
    engine::Ref<engine::Component> patron;
    engine::Ref<engine::SceneObject> visual;
    std::vector<engine::Ref<engine::SceneObject>> hotSpots;
    engine::Ref<engine::SceneObject> standupSpot;
    engine::Ref<engine::SceneObject> sittingSpot;
    bool hasPickup = false;
    engine::Ref<engine::Component> pickup;

    template <class T>
    T* GetPatron() const {
        return dynamic_cast<T*>(patron.Get());
    }
    template <class T>
    T* GetPickup() const {
        return dynamic_cast<T*>(pickup.Get());
    }

    // Names of descendants that fill the references above when the seat is
    // created (from a template description); references set in code win.
    std::string visualPath;
    std::vector<std::string> hotSpotPaths;
    std::string standupSpotPath;
    std::string sittingSpotPath;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
};

}  // namespace Zintar
