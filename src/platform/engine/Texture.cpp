/*
 * Validates texture sizes and pixel coordinates, and keeps a Texture2D's pixels in one row-major
 * array. Writing a pixel marks the texture as pending; Apply clears that mark and counts the call.
 */
#include "platform/engine/Texture.h"

#include <stdexcept>
#include <string>

namespace engine {

Texture::Texture(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a texture needs a positive size, not " + std::to_string(width) + "x" +
                                    std::to_string(height));
}

// The base constructor runs first and rejects non-positive sizes, so the casts never turn a
// negative size into a huge one.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

std::size_t Texture2D::Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the texture");
    // In a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x);
}

Color Texture2D::GetPixel(int x, int y) const {
    return pixels_[Index(x, y)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    pixels_[Index(x, y)] = color;
    pending_ = true;
}

// The count rises on every call, even with nothing pending.
void Texture2D::Apply() {
    pending_ = false;
    ++applyCount_;
}

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), depth_(depth) {
    if (depth < 0) throw std::invalid_argument("a render texture's depth buffer cannot be negative");
}

}  // namespace engine
