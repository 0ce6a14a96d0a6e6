#pragma once
// The old scene's image is handed to a shader that blends it into the new
// scene. The out-phase renders every camera of the old scene, through copies,
// into one screen-sized texture; the in-phase destroys the copies and puts an
// image effect (ShaderProcessor) with a copy of `material` on the target
// camera (the first whose name contains targetCameraName, else the main
// camera), updating the shader parameters every frame:
//   "_tex1"      texture  the old scene's image
//   "_startTime" float    0
//   "_endTime"   float    transitionInMinimalDuration (seconds)
//   "_now"       float    seconds since the in-phase effect started
// The end of the in-phase removes the effect and drops the texture. Without a
// material nothing is captured, attached or destroyed; the stages still run.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/scene/ShaderProcessor.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

class ShaderSceneTransition final : public engine::CopyableComponent<ShaderSceneTransition, SceneTransition> {
public:
    std::shared_ptr<engine::Material> material;
    std::string targetCameraName = "<unknown>";

    ShaderSceneTransition() = default;
    // A copy shares the template's material (each effect copies it anew) and has captured nothing.
    ShaderSceneTransition(const ShaderSceneTransition& other);

    // Adds the image effect to the camera's object with a fresh copy of the
    // material and its parameters set; none without a material.
    ShaderProcessor* CreateShaderProcessor(engine::Camera& camera);

    const std::shared_ptr<engine::RenderTexture>& oldSceneTexture() const { return oldSceneTexture_; }
    std::vector<engine::Camera*> clonedCameras() const;
    std::vector<ShaderProcessor*> shaderProcessors() const;

protected:
    void OnStartTransitionIn() override;
    void OnEndTransitionIn() override;
    void OnStartTransitionOut() override;

private:
    static engine::Routine UpdateShader(std::shared_ptr<ShaderSceneTransition> self);

    std::shared_ptr<engine::RenderTexture> oldSceneTexture_;
    std::vector<engine::Ref<engine::Camera>> clonedCameras_;
    std::vector<std::pair<engine::Ref<engine::Camera>, engine::Ref<ShaderProcessor>>> shaderProcessors_;
};

}  // namespace Zintar::SceneManager
