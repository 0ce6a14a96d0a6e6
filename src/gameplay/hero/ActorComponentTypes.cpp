/*
 * Registers one factory per component name, so that a template description can create the level
 * actors by name. Each factory makes a fresh component and lets the settings replace its part
 * names; the objects behind those names are looked up later by the component itself. The
 * registered names and setting keys must match the descriptions letter for letter.
 */
#include "gameplay/hero/ActorComponentTypes.h"

#include <memory>

#include "gameplay/animation/AnimationGroupOptimizer.h"
#include "gameplay/animation/CharacterMovement.h"
#include "gameplay/animation/PickRandom.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/patron/Patron.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

void ActorComponentTypes::Register() {
    using engine::ComponentSettings;
    engine::ComponentTypes::Register("Hero", [](const ComponentSettings& s) {
        auto hero = std::make_shared<Hero>();
        s.Read("visual", hero->parts.visual);
        s.Read("defaultHero", hero->parts.defaultHero);
        s.Read("costumes", hero->parts.costumes);
        float eating = 0;
        // The clip is made only when a length is given, so 1.5 yields an "Eating" clip of 1.5
        // seconds. Otherwise it stays null, which is the sign for Hero::FindParts to take the
        // length from the animator.
        if (s.Read("eatingAnimationClip", eating)) hero->eatingAnimationClip = std::make_shared<engine::AnimationClip>("Eating", eating);
        return hero;
    });
    engine::ComponentTypes::Register("Patron", [](const ComponentSettings& s) {
        auto patron = std::make_shared<Patron>();
        s.Read("visual", patron->parts.visual);
        s.Read("angryFX", patron->parts.angryFX);
        s.Read("cryingFX", patron->parts.cryingFX);
        s.Read("teleportFX", patron->parts.teleportFX);
        s.Read("dissapearFX", patron->parts.dissapearFX);
        return patron;
    });
    engine::ComponentTypes::Register("CharacterMovement", [](const ComponentSettings& s) {
        auto movement = std::make_shared<CharacterMovement>();
        s.Read("isOutfit", movement->isOutfit);
        return movement;
    });
    PickRandom::Register();
    engine::ComponentTypes::Register("AnimationGroupOptimizer",
                                     [](const ComponentSettings&) { return std::make_shared<AnimationGroupOptimizer>(); });
}

}  // namespace Zintar
