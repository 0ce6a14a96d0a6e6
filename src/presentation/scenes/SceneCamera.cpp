/*
 * Repositions the camera on its own object from the background's position and rotation, the
 * camera's aspect and field of view, and the two size and direction settings. It changes normal as
 * well as the transform, so a placement depends on the ones before it.
 */
#include "presentation/scenes/SceneCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"

namespace Zintar {

SceneCamera::SceneCamera(const SceneCamera& other)
    : engine::CopyableComponent<SceneCamera, GameView>(other),
      background(other.background),
      orthographicSize(other.orthographicSize),
      normal(other.normal) {}

void SceneCamera::UpdateCamera() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    engine::Vector3 centre = engine::Vector3::zero();
    if (engine::SceneObject* back = background.Get()) {
        centre = back->transform().position();
        normal = back->transform().rotation() * normal;
    }
    // With aspect 2, size 10 and a field of view of 45, w is 20, h is 10 and t is 1, so distance
    // is max(10, 5) = 10.
    const float w = camera->aspect() * orthographicSize;
    const float h = orthographicSize;
    const float t = std::tan(camera->fieldOfView * 0.017453292f);
    const float distance = std::max(w * 0.5f * t, h * 0.5f * t);
    transform().SetPosition(centre - normal * distance);
}

}  // namespace Zintar
