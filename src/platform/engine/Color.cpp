#include "platform/engine/Color.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // NaN would make the conversion undefined; it reads as no intensity.
    if (std::isnan(channel) || channel <= 0) return 0;
    if (channel >= 1) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f);
}

}  // namespace

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

}  // namespace engine
