#pragma once
// Picks the next idle variation of a figure's animation graph: a state
// behaviour of the idle state, named in the controller as
//   { "type": "PickRandom", "numberOfVariations": 4 }
// When an animator enters that state the variation is 1 outside the level
// scene ("Game") and without a level controller; in the level it is the
// controller's one draw of the fixed step (randomForThisFrame), so every
// figure entering an idle state in the same step picks alike. It is set as
// the integer "next_idle_state_index", then the trigger "pick_next_state"
// fires (seen by the same step).
#include "platform/engine/StateMachineBehaviour.h"

namespace Zintar {

class PickRandom final : public engine::StateMachineBehaviour {
public:
    // Set in the graph.
    int numberOfVariations = 1;

    // Registers the behaviour type "PickRandom"; its description may carry
    // only "numberOfVariations" (a whole number), anything else is refused.
    static void Register();

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    // The variation the next entry picks.
    int PickVariation() const;
};

}  // namespace Zintar
