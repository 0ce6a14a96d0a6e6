/*
 * Clones a camera once at construction and from then on renders that clone by hand whenever
 * Capture is called.
 */
#include "foundation/scene/CaptureCamera.h"

#include <stdexcept>

#include "foundation/scene/CameraUtils.h"
#include "platform/engine/Screen.h"

namespace Zintar {

CaptureCamera::CaptureCamera() : CaptureCamera(engine::Camera::main()) {}

CaptureCamera::CaptureCamera(engine::Camera* camera) {
    if (!camera) throw std::invalid_argument("CaptureCamera: there is no camera to capture");
    engine::Camera* copy = CameraUtils::CloneCamera(camera);
    copy->SetEnabled(false);
    // The screen size is read once here; a later change of resolution leaves the texture as it is.
    texture_ = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 24);
    copy->targetTexture = texture_;
    camera_ = copy;
}

void CaptureCamera::Capture() {
    camera_->Render();
}

}  // namespace Zintar
