/*
 * Covers the screen with one stretched, tinted pixel. OnStart prepares the texture and the
 * rectangle, and OnGUI draws nothing until that has happened.
 */
#include "presentation/scenes/SceneFadeOutIn.h"

#include "platform/engine/Screen.h"

namespace Zintar::SceneManager {

SceneFadeOutIn::SceneFadeOutIn(const SceneFadeOutIn& other)
    : engine::CopyableComponent<SceneFadeOutIn, SceneTransition>(other),
      fadeColor(other.fadeColor),
      fadeIn(other.fadeIn),
      fadeOut(other.fadeOut) {}

void SceneFadeOutIn::OnStart() {
    // Its pixels are never written: the drawn colour is the initial pixel tinted by fadeColor.
    texture_ = std::make_shared<engine::Texture2D>(1, 1);
    rect_ = {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// With fadeOut false, an out-phase at progress_ 0.3 gives 1 instead of 0.3; stages other than Out
// and In pass progress_ through whatever the two flags say.
float SceneFadeOutIn::Alpha() const {
    if (!fadeOut && stage_ == Stage::Out) return 1;
    if (!fadeIn && stage_ == Stage::In) return 1;
    return progress_;
}

void SceneFadeOutIn::OnGUI() {
    if (!texture_) return;
    const engine::Color previous = engine::GUI::color();
    engine::GUI::SetDepth(0);
    // The opacity comes from Alpha() alone; fadeColor.a plays no part. The previous colour is
    // restored below so that later drawers do not inherit the tint.
    engine::GUI::SetColor(engine::Color(fadeColor.r, fadeColor.g, fadeColor.b, Alpha()));
    engine::GUI::DrawTexture(rect_, texture_);
    engine::GUI::SetColor(previous);
}

}  // namespace Zintar::SceneManager
