#pragma once
// What the level's actors (hero, patrons, feed bar, food pieces and the
// animation components of src/gameplay) reach of the level controller and of
// one another without including each other.
//
// Rules:
// - `LevelActorHost` is the level controller as the actors see it. The live
//   controller makes itself current at its creation and clears itself when it
//   is destroyed; with no current host the actors act as outside a level
//   (nothing skipped, no power-up active, no gate open, no random shared).
// - `IFeedingHero` and `IFeedBarLook` are the hero and the feed bar as the
//   patrons use them (the patrons' folder is below both); `ISeatPickup` is a
//   seat's pickup as the hero collects it.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/gameplay/Mood.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class Patron;
class Seat;
class Powerup;
class Food;
class AnimationGroupOptimizer;

// The hero, as the patrons and food pieces use it.
class IFeedingHero {
public:
    virtual ~IFeedingHero() = default;
    virtual engine::Vector3 heroPosition() const = 0;
    // One frame of a meal: progress from 0 to 1.
    virtual void Feeding(float progress) = 0;
    virtual float feedingSpeedupFactor() const = 0;
    virtual bool isFeeding() const = 0;
    virtual bool isStanding() const = 0;
    virtual bool hasWon() const = 0;
    // The food piece the hero waits for; none unless a piece was launched.
    virtual const Food* activeFoodPiece() const = 0;
};

// A pickup lying on a seat (Seat::pickup), as the hero collects it.
class ISeatPickup {
public:
    virtual ~ISeatPickup() = default;
    // "mystery", "mysteryPremium" or "currency".
    virtual std::string pickupTypeName() const = 0;
    // Taken: the pickup goes.
    virtual void Kill() = 0;
};

// The feed bar, as the patrons use it: its emoticon sprites and the ring colour.
class IFeedBarLook {
public:
    virtual ~IFeedBarLook() = default;
    // calm, annoyed, angry; pink while the teddy bear is active (`plushk`).
    virtual std::shared_ptr<engine::Sprite> EmoticonFor(Mood mood, bool plushk) const = 0;
    virtual void SetColorBasedOnMoodAndModifiers(Mood mood) = 0;
};

class LevelActorHost {
public:
    // Who caught the hero (Game.CaughtBy).
    enum class CaughtBy : int { NONE = 0, WATCHER = 1, PRINCIPAL = 2 };

    virtual ~LevelActorHost() = default;

    // The live controller; nullptr outside a level.
    static LevelActorHost* current();
    static void SetCurrent(LevelActorHost* host);
    // Clears it only when it is still `host`.
    static void ClearCurrent(LevelActorHost* host);

    // Time used up or the match not Playing (which includes a pause).
    virtual bool shouldSkipUpdater() const = 0;
    // One shared draw in 1..n per fixed step.
    virtual int randomForThisFrame(int numberOfVariations) = 0;
    virtual void AddAnimationGroupOptimizer(AnimationGroupOptimizer* optimizer) = 0;
    // The level's end animations run.
    virtual bool playingEndAnimations() const = 0;
    virtual GameDefinitions::GameModes gameMode() const = 0;

    // The hero stores itself here when the scene starts it.
    virtual void SetHero(IFeedingHero* hero) = 0;
    virtual IFeedingHero* hero() const = 0;
    virtual IFeedBarLook* feedBar() const = 0;
    // The navigation map's object (it carries the box of the play area).
    virtual engine::SceneObject* polyNav() const = 0;
    virtual void SetCoughtBy(CaughtBy by) = 0;
    virtual void AddCollectedMysteryBox(bool premium) = 0;
    virtual void AddCollectedHardCurrency() = 0;
    // The templates of the food pieces' splat effects.
    virtual std::vector<engine::Ref<engine::SceneObject>> foodSplatFXPrefabs() const { return {}; }

    // Power-ups: the active one's type as PowerupConfigData::Type's value (0: none).
    virtual int activePowerType() const = 0;
    // The first power-up lying on that seat; none when there is none.
    virtual std::shared_ptr<Powerup> powerupOnSeat(const Seat* seat) const = 0;
    // A power-up's type as PowerupConfigData::Type's value (0 for none).
    virtual int powerTypeOf(const Powerup* powerup) const = 0;
    bool isPlushkActive() const { return activePowerType() == 3; }
    bool isSuperActive() const { return activePowerType() == 5; }

    // The patron the watcher beam last aimed its alert at.
    virtual const Patron* lastTargetedPatron() const = 0;

    // The patron-leaving gate.
    virtual float patronDissapearancesStartTime() const = 0;
    virtual bool canNextPatronStartBlinking() = 0;
    virtual void decreaseBlinkingPatrons() = 0;
};

}  // namespace Zintar
