#pragma once
// The level's hero, as the outfit service dresses it. The hero's scene object
// has the child "visual", whose child "Outfit" receives an outfit's visual;
// `defaultHero` is the hero's own visual, hidden while an outfit is worn.
#include <memory>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class Costume;

class Hero : public engine::CopyableComponent<Hero> {
public:
    // The animator of the outfit worn, and the animator that receives the
    // hero's animation triggers.
    engine::Ref<engine::Animator> outfitAnimator;
    engine::Ref<engine::Animator> heroAnimator;
    engine::Ref<engine::SceneObject> defaultHero;
    // The hero's power-up costumes, set up with the hero.
    std::vector<std::shared_ptr<Costume>> costumes;
    // The template of the costume-change effect.
    engine::Ref<engine::SceneObject> costumeChangeFX;

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(outfitAnimator);
        map.Remap(heroAnimator);
        map.Remap(defaultHero);
    }
};

}  // namespace Zintar
