#pragma once
// A downloaded picture as an engine texture. The engine keeps textures as
// data (nothing is rasterised), so a picture becomes a texture of its
// declared size, named after where it came from; its pixels are not decoded.
// PNG (the IHDR size) and JPEG (the first SOF size) are recognised; any
// other bytes, or a side of 0 or above MaxSide, are not a picture: none.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Texture.h"

namespace Zintar {

struct PictureTexture {
    // The engine holds every pixel: larger pictures are refused rather than held.
    static constexpr int MaxSide = 1024;
    static std::shared_ptr<engine::Texture2D> FromBytes(std::string_view bytes, const std::string& name);
};

}  // namespace Zintar
