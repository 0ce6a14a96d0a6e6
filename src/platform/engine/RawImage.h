#pragma once
// The UI raw image: a texture drawn as it is (a downloaded banner or picture),
// with a tint. None until a texture is set.
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace engine {

class RawImage final : public CopyableComponent<RawImage> {
public:
    std::shared_ptr<Texture> texture;
    Color color = Color::white();
};

}  // namespace engine
