#pragma once
// The old scene's last image fades out over the new one: at activation a
// screen-sized render texture is made, the out-phase points the main camera
// at it, and every interface pass draws it over the whole screen, opaque in
// Out and Limbo, with the in-phase's falling progress as alpha in In, and
// not at all while Inactive or Done.
#include <memory>

#include "platform/engine/Gui.h"
#include "platform/engine/Texture.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

class SceneCrossfade final : public engine::CopyableComponent<SceneCrossfade, SceneTransition>,
                             public engine::IGuiDrawer {
public:
    SceneCrossfade() = default;
    // A copy has no texture of its own yet.
    SceneCrossfade(const SceneCrossfade& other) : engine::CopyableComponent<SceneCrossfade, SceneTransition>(other) {}

    void OnGUI() override;
    const std::shared_ptr<engine::RenderTexture>& targetTexture() const { return targetTexture_; }

protected:
    void OnActivate() override;
    void OnStartTransitionOut() override;

private:
    std::shared_ptr<engine::RenderTexture> targetTexture_;
};

}  // namespace Zintar::SceneManager
