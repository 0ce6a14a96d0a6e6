#pragma once
// What the watcher's beam reads of the level controller and, through it, of
// the hero and the patrons, without including them (they are built above
// this folder). The live controller makes itself current at its creation and
// clears itself when destroyed; with no current host a beam stays idle and a
// cone reports no hit.
#include <vector>

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"

namespace Zintar {

class LevelConfigData;
class WatcherBeamConfigData;
class Room;
class Seat;
class Patron;
class Powerup;

class WatcherBeamHost {
public:
    using CaughtBy = LevelActorHost::CaughtBy;

    virtual ~WatcherBeamHost() = default;

    static WatcherBeamHost* current();
    static void SetCurrent(WatcherBeamHost* host);
    // Clears it only when it is still `host`.
    static void ClearCurrent(WatcherBeamHost* host);

    // The level's row: beam appear times and the principal's appearances;
    // none before the level is built.
    virtual const LevelConfigData* levelConfig() const = 0;
    virtual std::vector<Seat*> allSeats() const = 0;
    virtual Room* room() const = 0;
    // The "Kittrel beam" row; none: its defaults.
    virtual const WatcherBeamConfigData* principalBeamConfig() const = 0;
    virtual CaughtBy coughtBy() const = 0;
    virtual void SetCoughtBy(CaughtBy by) = 0;

    // The hero's scene object (its collider is what a cone catches).
    virtual engine::SceneObject* heroObject() const = 0;
    // The hero's capture test (Hero.ReactToBeamHit).
    virtual void ReactToBeamHit(bool isPrincipalBeam) = 0;
    // The hero is feeding at a patron whose mood is ANGRY.
    virtual bool heroFeedingAtAngryPatron() const = 0;
    // The patron's world x and y.
    virtual engine::Vector2 patronPosition(const Patron& patron) const = 0;
    // A power-up's type as PowerupConfigData::Type's value (0 for none).
    virtual int powerTypeOf(const Powerup* powerup) const = 0;
};

}  // namespace Zintar
