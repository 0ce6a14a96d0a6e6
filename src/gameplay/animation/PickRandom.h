#pragma once
// Picks the next idle variation of a figure's animation graph. The engine's
// graphs carry no state behaviours, so the idle state calls this component
// by name when it is entered: an animation event "OnStateEnter" at its time 0
// on the animator's object. The variation is 1 outside the level scene
// ("Game") and without a level controller; in the level it is the
// controller's one draw of the fixed step (randomForThisFrame), so every
// figure entering an idle state in the same step picks alike. It is set as
// the integer "next_idle_state_index", then the trigger "pick_next_state" fires.
#include "platform/engine/Component.h"

namespace Zintar {

class PickRandom final : public engine::CopyableComponent<PickRandom> {
public:
    // Set in the graph.
    int numberOfVariations = 1;

    void OnStateEnter();
    // The variation the next entry picks.
    int PickVariation() const;

    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
