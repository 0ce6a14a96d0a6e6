#include "gameplay/animation/PickRandom.h"

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

int PickRandom::PickVariation() const {
    if (engine::SceneManager::GetActiveScene().name() != "Game") return 1;
    LevelActorHost* host = LevelActorHost::current();
    return host ? host->randomForThisFrame(numberOfVariations) : 1;
}

void PickRandom::OnStateEnter() {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetInteger("next_idle_state_index", PickVariation());
    animator->SetTrigger("pick_next_state");
}

const engine::MessageTable* PickRandom::Messages() const {
    static const engine::MessageTable table = engine::MessageTable().Add("OnStateEnter", &PickRandom::OnStateEnter);
    return &table;
}

}  // namespace Zintar
