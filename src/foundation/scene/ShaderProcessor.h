#pragma once
// Post-processing on a camera's object: each rendered image is drawn into its
// destination through the material in one full-screen pass; without a
// material nothing is drawn.
#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace Zintar {

class ShaderProcessor final : public engine::CopyableComponent<ShaderProcessor>,
                              public engine::IRenderImageReceiver {
public:
    std::shared_ptr<engine::Material> material;

    void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;
};

}  // namespace Zintar
