#include "gameplay/animation/AnimationGroupOptimizer.h"

#include "contracts/gameplay/LevelActors.h"

namespace Zintar {

void AnimationGroupOptimizer::OnStart() {
    if (LevelActorHost* host = LevelActorHost::current()) host->AddAnimationGroupOptimizer(this);
}

// The groups keep their state: toggling them is not wanted in the level.
void AnimationGroupOptimizer::Toggle(const std::string&) {}

}  // namespace Zintar
