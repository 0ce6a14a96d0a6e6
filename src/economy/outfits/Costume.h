#pragma once
// One of the hero's power-up costumes, set up with the hero. Wearing and
// taking off costumes is the hero's work.
#include <string>

#include "platform/engine/Animator.h"

namespace Zintar {

class Costume {
public:
    // The animator of the costume's visual; its scene object's name names the
    // costume ("Hero_ghost_powerup", "Hero_cute_powerup", ...).
    engine::Ref<engine::Animator> animator;
    // While worn, the hero's own visual is hidden.
    bool replacesHero = false;
    // When false the hero takes the costume off before it plays one of the
    // triggers the costume has no animation for.
    bool hasAllAnimations = false;

    // Whether the hero must take this costume off before playing `trigger`:
    // only a costume without all animations, and only for "win mega",
    // "win small", "lose" and "beam hit".
    bool IsTakenOffBefore(const std::string& trigger) const;
};

}  // namespace Zintar
