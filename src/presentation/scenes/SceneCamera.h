#pragma once
// Places its camera every frame so that a view of orthographicSize fits the
// background: the camera sits `distance` behind the background's position
// along `normal`, where distance = max(w, h) * 0.5 * tan(field of view) with
// w = aspect * orthographicSize and h = orthographicSize. With a background
// the normal is turned by the background's world rotation and kept turned,
// so a rotated background turns it again on every frame. The camera's
// rotation is left alone.
#include "kernel/ioc/GameView.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class SceneCamera final : public engine::CopyableComponent<SceneCamera, GameView> {
public:
    engine::Ref<engine::SceneObject> background;
    float orthographicSize = 0;
    engine::Vector3 normal{0, 0, 1};

    SceneCamera() = default;
    SceneCamera(const SceneCamera& other);

    // One placement (see the header comment); nothing without a camera on this object.
    void UpdateCamera();

protected:
    void OnUpdate() override { UpdateCamera(); }
};

}  // namespace Zintar
