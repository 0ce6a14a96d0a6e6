#pragma once
// Full-screen drawing, recorded: a copy of one image into another, optionally
// through a material. A missing destination is the screen, whose image is
// `Graphics::screen()`.
#include <memory>

#include "platform/engine/Texture.h"

namespace engine {

class Material;

class Graphics {
public:
    // Records on the destination (the screen when none) a copy of the source
    // through the material (plain when none). Throws std::invalid_argument
    // without a source.
    static void Blit(std::shared_ptr<const Texture> source, const std::shared_ptr<RenderTexture>& destination,
                     std::shared_ptr<const Material> material = nullptr);
    // What reached the screen.
    static std::shared_ptr<RenderTexture> screen();
    // A fresh screen image with nothing drawn.
    static void ResetForTests();
};

}  // namespace engine
