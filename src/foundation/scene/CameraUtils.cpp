/*
 * Copies cameras and keeps a camera's view inside a region given by its edges. The clamping rests
 * on GetViewportCenterInWorldPoint, which yields half the view's size: the four edge functions
 * move each edge inward by that amount, GetAdjustedWorldCenterPoint clamps x and y between the
 * results, and FixCameraToBoundries writes them back. No state is kept between calls.
 */
#include "foundation/scene/CameraUtils.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace Zintar {

using engine::Camera;
using engine::Vector3;

Camera* CameraUtils::CloneCamera(Camera* camera) {
    if (!camera) return nullptr;
    Camera* copy = engine::Instantiate(*camera);
    copy->CopyFrom(*camera);
    copy->sceneObject().SetName(camera->sceneObject().name() + "_clone");
    // Keeps the copy from adding a second active listener to the scene.
    if (auto* listener = copy->GetComponent<engine::AudioListener>()) listener->SetEnabled(false);
    return copy;
}

std::vector<Camera*> CameraUtils::CloneCameras(const std::vector<Camera*>& cameras) {
    std::vector<Camera*> copies;
    copies.reserve(cameras.size());
    // A null entry yields a null copy, so the result keeps the length and the indices of the
    // input.
    for (Camera* camera : cameras) copies.push_back(CloneCamera(camera));
    return copies;
}

Camera* CameraUtils::CloneMainCamera() {
    return CloneCamera(Camera::main());
}

Vector3 CameraUtils::GetViewportCenterInWorldPoint(Camera& camera, float targetZ, float cameraZ) {
    if (std::isinf(cameraZ) && cameraZ > 0) cameraZ = camera.transform().position().z;
    const float distance = targetZ - cameraZ;
    const Vector3 lowerLeft = camera.ViewportToWorldPoint({0, 0, distance});
    const Vector3 upperRight = camera.ViewportToWorldPoint({1, 1, distance});
    // The difference cancels the camera's position: corners at (2, 1) and (12, 7) give (5, 3).
    // These are half width and half height only while the camera is not rotated, as they are
    // measured along the world axes.
    return (upperRight - lowerLeft) / 2;
}

float CameraUtils::GetLeftMostCameraPosInScene(Camera& camera, Vector3 leftEdge, float cameraPosition) {
    // With the left edge at x = -20 and a half width of 5, the camera stops at -15; a right edge
    // at 20 gives 15.
    return leftEdge.x + GetViewportCenterInWorldPoint(camera, leftEdge.z, cameraPosition).x;
}

float CameraUtils::GetRightMostCameraPosInScene(Camera& camera, Vector3 rightEdge, float cameraPosition) {
    return rightEdge.x - GetViewportCenterInWorldPoint(camera, rightEdge.z, cameraPosition).x;
}

float CameraUtils::GetTopMostCameraPosInScene(Camera& camera, Vector3 topEdge, float cameraPosition) {
    return topEdge.y - GetViewportCenterInWorldPoint(camera, topEdge.z, cameraPosition).y;
}

float CameraUtils::GetBottomMostCameraPosInScene(Camera& camera, Vector3 bottomEdge, float cameraPosition) {
    return bottomEdge.y + GetViewportCenterInWorldPoint(camera, bottomEdge.z, cameraPosition).y;
}

engine::Vector2 CameraUtils::GetAdjustedWorldCenterPoint(Camera& camera, const Edges& edges, float x,
                                                         float y) {
    const float ownZ = std::numeric_limits<float>::infinity();
    float resultY = y;
    const float minY = GetBottomMostCameraPosInScene(camera, edges.bottom, ownZ);
    // In a region smaller than the view the bounds cross: edges at -3 and 3 with half extent 5
    // give minimum 2 and maximum -2, so 0 becomes 2 and 5 becomes -2.
    if (y < minY) {
        resultY = minY;
    } else {
        const float maxY = GetTopMostCameraPosInScene(camera, edges.top, ownZ);
        if (y > maxY) resultY = maxY;
    }
    float resultX = x;
    const float minX = GetLeftMostCameraPosInScene(camera, edges.left, ownZ);
    if (x < minX) {
        resultX = minX;
    } else {
        const float maxX = GetRightMostCameraPosInScene(camera, edges.right, ownZ);
        if (x > maxX) resultX = maxX;
    }
    return {resultX, resultY};
}

void CameraUtils::FixCameraToBoundries(Camera& camera, engine::Transform& cameraTransform, const Edges& edges,
                                       bool allowHorizontalMove, bool allowVerticalMove) {
    const Vector3 position = cameraTransform.position();
    const engine::Vector2 clamped = GetAdjustedWorldCenterPoint(camera, edges, position.x, position.y);
    cameraTransform.SetPosition({allowHorizontalMove ? clamped.x : position.x,
                                 allowVerticalMove ? clamped.y : position.y, position.z});
}

Vector3 CameraUtils::GetScreenCenterInWorldPoint(Camera& camera) {
    // For a camera at z = -10 this is 10, which puts the plane at world z = 0 when looking along
    // +z.
    const float distance = -camera.transform().position().z;
    const Vector3 corner =
        camera.ScreenToWorldPoint({static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height()), distance});
    const Vector3 origin = camera.ScreenToWorldPoint({0, 0, distance});
    return (corner - origin) / 2;
}

}  // namespace Zintar
