#include "foundation/scene/GeomUtils.h"

#include <cmath>
#include <stdexcept>

namespace Zintar {

float GeomUtils::ClampDegrees(float angle) {
    if (!std::isfinite(angle)) throw std::invalid_argument("GeomUtils.ClampDegrees: the angle is not finite");
    // Far out, subtracting 360 no longer changes a float: take the remainder
    // at once, kept in (0, 360] (or [-360, 0)) as the stepwise loop would end.
    constexpr float Far = 1e6f;
    if (angle > Far) {
        angle = std::fmod(angle, 360.0f);
        if (angle <= 0) angle += 360;
    } else if (angle < -Far) {
        angle = std::fmod(angle, 360.0f);
        if (angle >= 0) angle -= 360;
    }
    while (angle > 360) angle -= 360;
    while (angle < -360) angle += 360;
    return angle;
}

}  // namespace Zintar
