#pragma once
// The level's hero, as the outfit service dresses it: the hero component
// (src/gameplay/hero) implements this. The hero's scene object has the child
// "visual", whose child "Outfit" receives an outfit's visual; `defaultHero`
// is the hero's own visual, hidden while an outfit is worn.
#include <memory>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class Costume;

class HeroLook {
public:
    virtual ~HeroLook() = default;

    // The animator of the outfit worn, and the animator that receives the
    // hero's animation triggers.
    engine::Ref<engine::Animator> outfitAnimator;
    engine::Ref<engine::Animator> heroAnimator;
    engine::Ref<engine::SceneObject> defaultHero;
    // The hero's power-up costumes, set up with the hero.
    std::vector<std::shared_ptr<Costume>> costumes;
    // The template of the costume-change effect.
    engine::Ref<engine::SceneObject> costumeChangeFX;

    // The hero's component; its scene object is the hero's.
    virtual engine::Component& lookComponent() = 0;

protected:
    HeroLook() = default;
    HeroLook(const HeroLook&) = default;
    HeroLook& operator=(const HeroLook&) = default;

    void RemapLook(const engine::CloneMap& map) {
        map.Remap(outfitAnimator);
        map.Remap(heroAnimator);
        map.Remap(defaultHero);
    }
};

}  // namespace Zintar
