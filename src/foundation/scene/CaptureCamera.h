#pragma once
// Captures a camera's view into a texture on request: a disabled copy of the
// camera (so it never renders by itself) targets a screen-sized render
// texture. The copy and the texture belong to the capture; nothing here
// destroys the copy's object.
#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/Texture.h"

namespace Zintar {

class CaptureCamera {
public:
    // From the scene's main camera. Throws std::invalid_argument when there is none.
    CaptureCamera();
    // Throws std::invalid_argument for nullptr.
    explicit CaptureCamera(engine::Camera* camera);

    const std::shared_ptr<engine::RenderTexture>& Texture() const { return texture_; }
    // The copy; nullptr once its object is destroyed.
    engine::Camera* Camera() const { return camera_.Get(); }
    // Renders the copy once into the texture. Throws
    // engine::MissingReferenceError once the copy is destroyed.
    void Capture();

private:
    engine::Ref<engine::Camera> camera_;
    std::shared_ptr<engine::RenderTexture> texture_;
};

}  // namespace Zintar
