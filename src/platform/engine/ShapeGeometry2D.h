#pragma once
// Inside the engine only: a collider's shape placed in the world, as Box2D
// shapes, and the tests over it. Colliders (Collider2D.h), the queries
// (Physics2D.h) and the navigation map (NavMap2D.h) share it.
//
// Box2D asserts on polygons it cannot make (fewer than three distinct
// points, no area, more than eight points), so every outline is cleaned and
// cut here first: points closer than WeldDistance merge, points on a line
// with their neighbours go, an outline with less area than MinArea is empty,
// and what is left is cut into convex pieces of at most eight points (a
// concave outline into triangles). Polygon pieces carry no skin radius, so
// touching means sharing a point.
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "platform/engine/Vector2.h"

namespace engine {

class Collider2D;

namespace shapes {

inline constexpr float WeldDistance = 0.003f;
inline constexpr float MinArea = 1e-5f;
inline constexpr float MinRadius = 1e-4f;

struct WorldShape {
    bool empty = true;
    bool circle = false;
    // One piece that is a rectangle along the axes: exactly its box.
    bool axisBox = false;
    b2CircleShape disc;
    std::vector<b2PolygonShape> pieces;
    b2AABB box{};
};

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The collider's shape in the world now, whether or not it takes part.
void Build(const Collider2D& collider, WorldShape& out);
// A world outline (either winding) cut into pieces; empty when it has no area.
// The outline is the function's to change (it is cleaned in place).
void BuildPolygon(std::vector<b2Vec2>& outline, WorldShape& out);
void BuildCircle(b2Vec2 center, float radius, WorldShape& out);

bool Overlap(const WorldShape& a, const WorldShape& b);
bool Contains(const WorldShape& shape, b2Vec2 point);
// The first crossing of the segment p1 -> p2 with the shape: its fraction of
// the segment and the outward normal there. A start inside gives fraction 0
// and the normal against the segment's direction.
bool RayCast(const WorldShape& shape, b2Vec2 p1, b2Vec2 p2, float& fraction, b2Vec2& normal);
// Whether the shape comes within `radius` of the segment a -> b (a point when
// a == b); radius 0 asks whether the segment touches the shape.
bool NearSegment(const WorldShape& shape, b2Vec2 a, b2Vec2 b, float radius);

}  // namespace shapes
}  // namespace engine
