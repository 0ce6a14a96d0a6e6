#pragma once
// Camera copies and keeping a camera's view inside a region.
#include <limits>
#include <vector>

#include "foundation/scene/Edges.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Vector2.h"

namespace Zintar {

class CameraUtils {
public:
    // A copy of the camera's object (with its subtree) whose camera has every
    // setting of the source, named "<source name>_clone", with its audio
    // listener (if any) disabled. nullptr for nullptr.
    static engine::Camera* CloneCamera(engine::Camera* camera);
    static std::vector<engine::Camera*> CloneCameras(const std::vector<engine::Camera*>& cameras);
    // CloneCamera of the main camera; nullptr when there is none.
    static engine::Camera* CloneMainCamera();

    // Half the width and height of the camera's view at depth targetZ, for a
    // camera at depth cameraZ (positive infinity: the camera's own z).
    static engine::Vector3 GetViewportCenterInWorldPoint(
        engine::Camera& camera, float targetZ, float cameraZ = std::numeric_limits<float>::infinity());

    // The camera positions that put a view edge on the region's edge; each
    // half extent is taken at the edge's own depth, cameraPosition being the camera's z.
    static float GetLeftMostCameraPosInScene(engine::Camera& camera, engine::Vector3 leftEdge,
                                             float cameraPosition);
    static float GetRightMostCameraPosInScene(engine::Camera& camera, engine::Vector3 rightEdge,
                                              float cameraPosition);
    static float GetTopMostCameraPosInScene(engine::Camera& camera, engine::Vector3 topEdge,
                                            float cameraPosition);
    static float GetBottomMostCameraPosInScene(engine::Camera& camera, engine::Vector3 bottomEdge,
                                               float cameraPosition);

    // The camera position (x, y) clamped into the region. The lower bound is
    // tested first: in a region narrower than the view, a value below the
    // lower bound gives the lower bound and every other value the upper one.
    static engine::Vector2 GetAdjustedWorldCenterPoint(engine::Camera& camera, const Edges& edges, float x,
                                                       float y);

    // Moves cameraTransform to the clamped position, per axis only when that
    // axis may move; z unchanged.
    static void FixCameraToBoundries(engine::Camera& camera, engine::Transform& cameraTransform,
                                     const Edges& edges, bool allowHorizontalMove, bool allowVerticalMove);

    // Half the screen's width and height in world units on the plane at
    // distance minus the camera's z.
    static engine::Vector3 GetScreenCenterInWorldPoint(engine::Camera& camera);
};

}  // namespace Zintar
