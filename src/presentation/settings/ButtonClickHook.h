#pragma once
// Hooks a listener on the click of the object's button, or else a
// pointer-click entry on its event trigger, when the component is created.
// The listener does nothing.
namespace engine {
class SceneObject;
}

namespace Zintar {

void HookButtonClick(engine::SceneObject& object);

}  // namespace Zintar
