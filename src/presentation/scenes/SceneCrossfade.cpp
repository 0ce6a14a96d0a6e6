/*
 * Freezes the outgoing scene's picture in a render texture and blends it away over the incoming
 * scene. Activation makes the texture, the start of the out-phase redirects the main camera into
 * it, and OnGUI picks an opacity from the inherited stage_ and progress_.
 */
#include "presentation/scenes/SceneCrossfade.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"

namespace Zintar::SceneManager {

void SceneCrossfade::OnActivate() {
    // Made before the base activation runs, so the camera has a target even if that call already
    // starts the out-phase.
    targetTexture_ = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 24);
    SceneTransition::OnActivate();
}

void SceneCrossfade::OnStartTransitionOut() {
    // The old scene's last image stays in the texture.
    if (engine::Camera* camera = engine::Camera::main()) camera->targetTexture = targetTexture_;
}

void SceneCrossfade::OnGUI() {
    float alpha = 0;
    switch (stage_) {
        case Stage::Inactive:
        case Stage::Done:
            return;
        case Stage::Out:
        case Stage::Limbo:
            alpha = 1;
            break;
        case Stage::In:
            // At progress_ 0.25 the old image covers the new scene with a quarter of its strength.
            alpha = progress_;
            break;
    }
    if (!targetTexture_) return;
    const engine::Color previous = engine::GUI::color();
    engine::GUI::SetDepth(0);
    // The GUI colour is shared by all drawers: only its alpha is replaced here, and the whole
    // colour is put back after the draw.
    engine::GUI::SetColor(engine::Color(previous.r, previous.g, previous.b, alpha));
    engine::GUI::DrawTexture(
        {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        targetTexture_);
    engine::GUI::SetColor(previous);
}

}  // namespace Zintar::SceneManager
