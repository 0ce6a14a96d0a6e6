#include "platform/engine/ParticleSystem.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

void ParticleSystem::Emit(int count, float lifetime) {
    if (count <= 0 || !(lifetime > 0.0f)) return;
    lifetimes_.insert(lifetimes_.end(), static_cast<std::size_t>(count), lifetime);
}

bool ParticleSystem::HasLiveParticles(bool withChildren) const {
    if (!lifetimes_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true))
        if (system != this && !system->lifetimes_.empty()) return true;
    return false;
}

void ParticleSystem::OnUpdate() {
    const float dt = Time::deltaTime();
    for (float& left : lifetimes_) left -= dt;
    std::erase_if(lifetimes_, [](float left) { return left <= 0.0f; });
}

}  // namespace engine
