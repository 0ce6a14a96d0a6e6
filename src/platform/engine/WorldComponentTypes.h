#pragma once
// The 2D shape, navigation, sprite and particle components by type name, for
// template and scene descriptions (ComponentTypes). Whoever composes the
// program calls Register.
//
// Types and settings (all optional; vectors are [x, y]):
//   Camera             "orthographic", "orthographicSize", "depth",
//                      "backgroundColor" ([r, g, b] or [r, g, b, a])
//   BoxCollider2D      "size", "offset", "isTrigger"
//   CircleCollider2D   "radius", "offset", "isTrigger"
//   PolygonCollider2D  "points" ([[x, y], ...]), "offset", "isTrigger"
//   NavMap2D           "cellSize", "inflateRadius", "obstacleLayers" (layer
//                      names, each named by then; replaces the default)
//   NavAgent2D         "speed", "stoppingDistance"
//   SpriteRenderer     "color" ([r, g, b] or [r, g, b, a]), "sprite" (a
//                      sprite name, as the art names it), "sortingOrder",
//                      "flipX", "flipY"
//   ParticleSystem     "duration", "loop", "playOnAwake", "startLifetime",
//                      "rateOverTime", "emission" (whether it emits)
namespace engine {

class WorldComponentTypes {
public:
    static void Register();
};

}  // namespace engine
