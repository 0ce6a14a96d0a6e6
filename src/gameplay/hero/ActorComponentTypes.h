#pragma once
// The level actors' components as template descriptions name them. Each
// finds its parts by descendant name when it is created, unless they were set
// in code; the names default to those of the level's templates:
//   "Hero": "visual" (visual), "defaultHero" (visual/defaultHero, whose
//     animator is the hero animator), "costumes" (each child one costume,
//     its animator), "eatingAnimationClip" (seconds; default: the length of
//     the hero animator's "Eating" state)
//   "Patron": "visual", "angryFX", "cryingFX" (may be missing), "teleportFX",
//     "dissapearFX"
//   "CharacterMovement": "isOutfit"; "AnimationGroupOptimizer": no settings.
// It also registers the state behaviour "PickRandom" (PickRandom.h) that the
// figures' animation graphs name.
namespace Zintar {

class ActorComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
