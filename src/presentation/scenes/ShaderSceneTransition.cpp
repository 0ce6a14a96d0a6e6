/*
 * Blends the old scene into the new one with a shader. When the out-phase starts, copies of the
 * enabled cameras render the old scene into a texture. When the in-phase starts, the copies are
 * destroyed and a camera outside that set gets a ShaderProcessor whose material holds the texture;
 * a routine then advances its time each frame until the end hook removes it. Without a material
 * nothing is captured or drawn.
 */
#include "presentation/scenes/ShaderSceneTransition.h"

#include <algorithm>
#include <exception>

#include "foundation/scene/CameraUtils.h"
#include "foundation/scene/ComponentExtensions.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar::SceneManager {

// Camera copies, processors and the captured texture belong to one running transition and are not
// carried over.
ShaderSceneTransition::ShaderSceneTransition(const ShaderSceneTransition& other)
    : engine::CopyableComponent<ShaderSceneTransition, SceneTransition>(other),
      material(other.material),
      targetCameraName(other.targetCameraName) {}

// Cameras destroyed in the meantime leave empty references behind, which are left out.
std::vector<engine::Camera*> ShaderSceneTransition::clonedCameras() const {
    std::vector<engine::Camera*> out;
    for (const auto& camera : clonedCameras_)
        if (camera) out.push_back(camera.Get());
    return out;
}

std::vector<ShaderProcessor*> ShaderSceneTransition::shaderProcessors() const {
    std::vector<ShaderProcessor*> out;
    for (const auto& entry : shaderProcessors_)
        if (entry.second) out.push_back(entry.second.Get());
    return out;
}

void ShaderSceneTransition::OnStartTransitionOut() {
    if (!material) return;
    oldSceneTexture_ = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 24);
    // The scene's cameras are listed before any copy exists, so no copy is copied.
    std::vector<engine::Ref<engine::Camera>> cameras;
    for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>())
        if (camera->enabled()) cameras.emplace_back(camera);
    clonedCameras_.clear();
    for (const auto& camera : cameras) {
        if (!camera) continue;
        engine::Camera* copy = CameraUtils::CloneCamera(camera.Get());
        if (!copy) continue;
        // The copies are destroyed only when the in-phase starts, after the level load, so they
        // have to survive it.
        ComponentExtensions::DontDestroyOnLoad(*copy);
        clonedCameras_.emplace_back(copy);
    }
    for (const auto& copy : clonedCameras_) {
        if (!copy) continue;
        // All copies share one texture and render in list order, one after the other.
        copy->targetTexture = oldSceneTexture_;
        copy->Render();
    }
}

void ShaderSceneTransition::OnStartTransitionIn() {
    // Kept only for comparing addresses: the destroyed copies can still turn up in the camera
    // search below.
    std::vector<const engine::Camera*> copies;
    for (const auto& copy : clonedCameras_) {
        engine::Camera* camera = copy.Get();
        if (!camera) continue;
        copies.push_back(camera);
        try {
            engine::Destroy(&camera->sceneObject());
        } catch (const std::exception&) {
            // One copy that cannot be destroyed does not keep the others alive.
        }
    }
    // Cleanup comes before the material check, so copies are released even if the material was
    // cleared since the out-phase.
    clonedCameras_.clear();
    if (!material) return;
    // The copies die at the end of this frame; they are never the target.
    engine::Camera* target = nullptr;
    for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
        if (std::find(copies.begin(), copies.end(), camera) != copies.end()) continue;
        // A case-sensitive substring match, first hit wins: "Main" accepts "Main Camera".
        if (camera->name().find(targetCameraName) != std::string::npos) {
            target = camera;
            break;
        }
    }
    if (!target) target = engine::Camera::main();
    // The main camera may itself be one of the dying copies; the new scene then appears without
    // the effect.
    if (target && std::find(copies.begin(), copies.end(), target) != copies.end()) target = nullptr;
    shaderProcessors_.clear();
    if (!target) return;
    shaderProcessors_.emplace_back(engine::Ref<engine::Camera>(target),
                                   engine::Ref<ShaderProcessor>(CreateShaderProcessor(*target)));
    StartCoroutine(UpdateShader(std::dynamic_pointer_cast<ShaderSceneTransition>(shared_from_this())));
}

ShaderProcessor* ShaderSceneTransition::CreateShaderProcessor(engine::Camera& camera) {
    if (!material) return nullptr;
    auto* processor = camera.sceneObject().AddComponent<ShaderProcessor>();
    // Works on its own copy of the material, so the values set below do not alter the configured
    // one.
    processor->material = std::make_shared<engine::Material>(*material);
    processor->material->SetTexture("_tex1", oldSceneTexture_);
    processor->material->SetFloat("_startTime", 0);
    processor->material->SetFloat("_endTime", transitionInMinimalDuration);
    processor->material->SetFloat("_now", now_ - transitionStartTime_);
    return processor;
}

// Measures time from its own first step. With a duration of 3, _now runs from 0 to just below 3
// while _endTime stays 3; with a duration of 0 the routine ends at once. The shared pointer keeps
// the transition alive while the routine exists.
engine::Routine ShaderSceneTransition::UpdateShader(std::shared_ptr<ShaderSceneTransition> self) {
    const float start = engine::Time::time();
    for (;;) {
        const float elapsed = engine::Time::time() - start;
        if (!(elapsed < self->transitionInMinimalDuration)) co_return;
        for (const auto& entry : self->shaderProcessors_)
            if (ShaderProcessor* processor = entry.second.Get(); processor && processor->material)
                processor->material->SetFloat("_now", elapsed);
        co_yield nullptr;
    }
}

// Destroys only the added component, because the camera belongs to the scene now showing. A
// processor that went away with its camera is skipped.
void ShaderSceneTransition::OnEndTransitionIn() {
    for (const auto& entry : shaderProcessors_)
        if (ShaderProcessor* processor = entry.second.Get()) engine::Destroy(processor);
    shaderProcessors_.clear();
    oldSceneTexture_.reset();
}

}  // namespace Zintar::SceneManager
