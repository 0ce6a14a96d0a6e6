#pragma once
// A colour as a plain record of four float channels, for data files.
#include <nlohmann/json.hpp>

#include "platform/engine/Color.h"

namespace Zintar {

class SimpleColor {
public:
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    SimpleColor() = default;
    SimpleColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    engine::Color ToEngineColor() const { return {r, g, b, a}; }
    static engine::Color GetEngineColor(const SimpleColor& color) { return color.ToEngineColor(); }
    static SimpleColor GetSimpleColor(const engine::Color& color) {
        return {color.r, color.g, color.b, color.a};
    }

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SimpleColor, r, g, b, a)
};

}  // namespace Zintar
