/*
 * Draws an idle variation on state entry and hands it to the animator's graph. Register supplies
 * the factory that reads the behaviour from its JSON description.
 */
#include "gameplay/animation/PickRandom.h"

#include <string>

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

void PickRandom::Register() {
    engine::StateMachineBehaviours::Register("PickRandom", [](const nlohmann::json& description) {
        auto behaviour = std::make_shared<PickRandom>();
        for (const auto& [key, value] : description.items()) {
            if (key == "type") continue;
            if (key != "numberOfVariations" || !value.is_number_integer())
                throw engine::AnimatorControllerError("PickRandom: refused \"" + key +
                                                      "\" (\"numberOfVariations\" is a whole number)");
            // Without this key the default of 1 stays; a refused key throws before the behaviour
            // is returned.
            behaviour->numberOfVariations = value.get<int>();
        }
        return behaviour;
    });
}

int PickRandom::PickVariation() const {
    // The scene is tested first, so outside "Game" the host is not consulted at all.
    if (engine::SceneManager::GetActiveScene().name() != "Game") return 1;
    LevelActorHost* host = LevelActorHost::current();
    return host ? host->randomForThisFrame(numberOfVariations) : 1;
}

void PickRandom::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // The index is set before the trigger, so a transition fired by the trigger finds the new
    // value.
    animator.SetInteger("next_idle_state_index", PickVariation());
    animator.SetTrigger("pick_next_state");
}

}  // namespace Zintar
