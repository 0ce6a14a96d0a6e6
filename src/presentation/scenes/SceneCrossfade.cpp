#include "presentation/scenes/SceneCrossfade.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"

namespace Zintar::SceneManager {

void SceneCrossfade::OnActivate() {
    _targetTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 24);
    SceneTransition::OnActivate();
}

void SceneCrossfade::OnStartTransitionOut() {
    // The old scene's last image stays in the texture.
    if (engine::Camera* camera = engine::Camera::main()) camera->targetTexture = _targetTexture;
}

void SceneCrossfade::OnGUI() {
    float alpha = 0;
    switch (_stage) {
        case Stage::Inactive:
        case Stage::Done:
            return;
        case Stage::Out:
        case Stage::Limbo:
            alpha = 1;
            break;
        case Stage::In:
            alpha = _progress;
            break;
    }
    if (!_targetTexture) return;
    const engine::Color previous = engine::GUI::color();
    engine::GUI::SetDepth(0);
    engine::GUI::SetColor(engine::Color(previous.r, previous.g, previous.b, alpha));
    engine::GUI::DrawTexture(
        {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        _targetTexture);
    engine::GUI::SetColor(previous);
}

}  // namespace Zintar::SceneManager
