/*
 * Passes a camera's image through a material, and leaves the destination unwritten while the
 * material pointer is null.
 */
#include "foundation/scene/ShaderProcessor.h"

#include "platform/engine/Graphics.h"

namespace Zintar {

void ShaderProcessor::OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                    const std::shared_ptr<engine::RenderTexture>& destination) {
    if (!material) return;
    engine::Graphics::Blit(source, destination, material);
}

}  // namespace Zintar
