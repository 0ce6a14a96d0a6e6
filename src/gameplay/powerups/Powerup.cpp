#include "gameplay/powerups/Powerup.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

void Powerup::RemapReferences(const engine::CloneMap& map) {
    map.Remap(bodyR);
    map.Remap(shadowR);
    map.Remap(glitter);
}

}  // namespace Zintar
