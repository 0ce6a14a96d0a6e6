#pragma once
// Camera settings of a scrollable view, set with the scene.
#include "data/records/WidgetRefs.h"

namespace Zintar {

class CameraMovementData : public engine::CopyableComponent<CameraMovementData> {
public:
    CameraRef contentCamera;
    // The object whose transform the view moves.
    SceneObjectRef cameraTransform;
    bool allowHorizontalMove = false;
    bool allowVerticalMove = false;

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(contentCamera);
        map.Remap(cameraTransform);
    }
};

}  // namespace Zintar
