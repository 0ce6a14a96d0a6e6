#include "economy/outfits/CostumeChangeFX.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

void CostumeChangeFX::OnStart() { particles_ = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>()); }

void CostumeChangeFX::OnUpdate() {
    // Without a particle system on its object there is nothing to wait for.
    engine::ParticleSystem* particles = particles_.Get();
    if (particles && particles->HasLiveParticles(true)) return;
    engine::Destroy(&sceneObject());
}

}  // namespace Zintar
