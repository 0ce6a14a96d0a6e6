/*
 * Destroys the object that carries this component, through a method that the message table also
 * makes reachable by name.
 */
#include "foundation/scene/DestroySelf.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

void DestroySelf::KillPopup() {
    engine::Destroy(&sceneObject());
}

const engine::MessageTable* DestroySelf::Messages() const {
    // Built on the first call and then shared by all instances, on top of the base class's
    // Messages().
    static const engine::MessageTable table =
        engine::MessageTable(engine::CopyableComponent<DestroySelf>::Messages())
            .Add("KillPopup", &DestroySelf::KillPopup);
    return &table;
}

}  // namespace Zintar
