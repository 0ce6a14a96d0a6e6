/*
 * Turns an object's world height into its sprite's sorting order each frame. OnStart takes the
 * renderer; OnUpdate runs the height through FloatToInt and then TrailZeros, and negates the
 * result. Without a renderer it does nothing.
 */
#include "levelflow/scene/zOrderController.h"

#include <cmath>
#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Zintar {
namespace {

// Casting a double outside the int range is undefined, so both ends are clamped before the cast.
int Saturate(double value) {
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

int zOrderController::FloatToInt(float f) {
    if (!std::isfinite(f)) return 0;
    // Kept in float, as the height is, so 0.7 becomes exactly 7 after one step.
    while (std::fmod(f, 1.0f) != 0.0f) {
        if (std::fabs(f) > 100.0f) return Saturate(std::nearbyint(static_cast<double>(f)));
        f *= 10.0f;
    }
    return Saturate(std::trunc(static_cast<double>(f)));
}

int zOrderController::TrailZeros(int x, int limit) {
    if (x <= 0) return x;
    // Wider than int, since the last multiplication can pass the int range before Saturate clamps
    // it.
    long long value = x;
    while (value < limit) value *= 10;
    return Saturate(static_cast<double>(value));
}

void zOrderController::OnStart() {
    sprite = engine::Ref<engine::SpriteRenderer>(sceneObject().GetComponent<engine::SpriteRenderer>());
}

void zOrderController::OnUpdate() {
    engine::SpriteRenderer* renderer = sprite.Get();
    if (!renderer) return;
    const int digits = TrailZeros(FloatToInt(transform().position().y), 100);
    // Negating the lowest int would overflow, so a height clamped to it takes the highest order
    // instead.
    renderer->sortingOrder = digits == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -digits;
}

}  // namespace Zintar
