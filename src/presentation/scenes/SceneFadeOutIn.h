#pragma once
// A full-screen colour fades in over the out-phase and out over the
// in-phase: every interface pass (in every stage) draws a 1x1 texture over
// the screen tinted with fadeColor and alpha = progress_; alpha is 1 in Out
// when fadeOut is false (covered at once) and 1 in In when fadeIn is false
// (covered until the in-phase ends).
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Gui.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Texture.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

class SceneFadeOutIn final : public engine::CopyableComponent<SceneFadeOutIn, SceneTransition>,
                             public engine::IGuiDrawer {
public:
    engine::Color fadeColor{0, 0, 0, 1};
    bool fadeIn = true;
    bool fadeOut = true;

    SceneFadeOutIn() = default;
    // A copy carries the settings; it makes its own texture when it starts.
    SceneFadeOutIn(const SceneFadeOutIn& other);

    void OnGUI() override;
    // The alpha the next pass draws with.
    float Alpha() const;
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

protected:
    void OnStart() override;

private:
    std::shared_ptr<engine::Texture2D> texture_;
    engine::Rect rect_;
};

}  // namespace Zintar::SceneManager
