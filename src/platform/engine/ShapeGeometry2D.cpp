/*
 * Turns a collider's outline or radius into Box2D shapes in world coordinates and answers overlap,
 * point, ray and distance questions about them. Build places the points through the collider's
 * transform and hands them to BuildCircle or BuildPolygon, which reset the output first and leave
 * it empty when they refuse the input. As the shapes already hold world coordinates, Box2D is
 * given the identity transform throughout. The tests read only the finished WorldShape, so it must
 * be built again after its collider moves.
 */
#include "platform/engine/ShapeGeometry2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "platform/engine/Collider2D.h"
#include "platform/engine/SceneObject.h"

namespace engine::shapes {

namespace {

const b2Transform& Identity() {
    static const b2Transform xf = [] {
        b2Transform t;
        t.SetIdentity();
        return t;
    }();
    return xf;
}

float Cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise points, negative for clockwise ones. The square
// (0,0), (1,0), (1,1), (0,1) sums 0 + 1 + 1 + 0 = 2, giving an area of 1. Doubles limit the
// rounding when a small outline lies far from the origin.
float SignedArea(const b2Vec2* p, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2& a = p[i];
        const b2Vec2& b = p[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

// Merges close neighbours and drops points in line with theirs, until stable.
void Clean(std::vector<b2Vec2>& p) {
    bool changed = true;
    // Each pass erases at most one point and starts over, because a removal gives the neighbours a
    // new distance and angle. The outline shrinks every time, so the loop ends. It may end with
    // fewer than three points, which the caller has to check.
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 2; ++i) {
            // The wrap compares the last point with the first, so an outline that repeats its
            // start to close itself loses the repeat.
            const std::size_t next = (i + 1) % p.size();
            if (b2Distance(p[i], p[next]) < WeldDistance) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(next));
                changed = true;
                break;
            }
        }
        if (changed || p.size() < 3) continue;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const b2Vec2 prev = p[(i + p.size() - 1) % p.size()];
            const b2Vec2 next = p[(i + 1) % p.size()];
            const b2Vec2 d1 = p[i] - prev, d2 = next - p[i];
            // The cross product is both lengths times the sine of the turn, so scaling the limit
            // by the lengths tests the angle alone, whatever the outline's size. A spike that
            // doubles straight back also has a sine of zero and goes.
            if (std::fabs(Cross(d1, d2)) <= 1e-6f * d1.Length() * d2.Length()) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
}

// True when each segment's ends lie strictly on opposite sides of the other. Touching at an end or
// lying on one line gives a zero product and does not count.
bool ProperlyCross(b2Vec2 a, b2Vec2 b, b2Vec2 c, b2Vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfCrossing(const std::vector<b2Vec2>& p) {
    const std::size_t n = p.size();
    // Edge i runs from point i to the next. Starting j at i + 2 skips the following edge, which
    // shares a corner with it.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
            if (ProperlyCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// A convex piece Box2D accepts, or nothing for a sliver.
void AddPiece(const b2Vec2* v, int count, WorldShape& out) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (b2Distance(v[i], v[j]) < WeldDistance) return;
    if (std::fabs(SignedArea(v, static_cast<std::size_t>(count))) < 1e-6f) return;
    b2PolygonShape piece;
    piece.Set(v, count);
    piece.m_radius = 0;
    out.pieces.push_back(piece);
}

// Expects a counter-clockwise triangle. A point on an edge counts as inside, so it also stops a
// corner from being clipped as an ear.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple outline; false when it finds no ear.
bool Triangulate(const std::vector<b2Vec2>& p, WorldShape& out) {
    // The ring holds indices into p, so clipping erases one index and leaves the points alone.
    // Five points take two clips plus the final triangle, three pieces at most.
    std::vector<std::size_t> ring(p.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    while (ring.size() > 3) {
        bool clipped = false;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const std::size_t ia = ring[(k + ring.size() - 1) % ring.size()], ib = ring[k],
                              ic = ring[(k + 1) % ring.size()];
            const b2Vec2 a = p[ia], b = p[ib], c = p[ic];
            if (Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (std::size_t other : ring)
                if (other != ia && other != ib && other != ic && InTriangle(p[other], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            const b2Vec2 tri[3] = {a, b, c};
            // The corner leaves the ring even when AddPiece drops its triangle as a sliver, so
            // every clip brings the loop closer to its end.
            AddPiece(tri, 3, out);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    const b2Vec2 tri[3] = {p[ring[0]], p[ring[1]], p[ring[2]]};
    AddPiece(tri, 3, out);
    return true;
}

// Whether `inner` lies within `outer` (edges shared included).
bool Inside(const b2AABB& inner, const b2AABB& outer) {
    return inner.lowerBound.x >= outer.lowerBound.x && inner.lowerBound.y >= outer.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

// The disc keeps its old value, which is harmless because it is read only when the circle flag is
// set. Clearing the pieces keeps their storage for the next build.
void Reset(WorldShape& out) {
    out.empty = true;
    out.circle = false;
    out.axisBox = false;
    out.pieces.clear();
    out.box = b2AABB{};
}

}  // namespace

void BuildCircle(b2Vec2 center, float radius, WorldShape& out) {
    Reset(out);
    // The comparison is negated so that a NaN radius is refused along with one that is too small.
    if (!(radius >= MinRadius) || !std::isfinite(radius) || !center.IsValid()) return;
    out.circle = true;
    out.disc.m_p = center;
    out.disc.m_radius = radius;
    out.disc.ComputeAABB(&out.box, Identity(), 0);
    out.empty = false;
}

void BuildPolygon(std::vector<b2Vec2>& p, WorldShape& out) {
    Reset(out);
    for (const b2Vec2& v : p)
        if (!v.IsValid()) return;
    Clean(p);
    if (p.size() < 3) return;
    float area = SignedArea(p.data(), p.size());
    if (std::fabs(area) < MinArea) return;
    // AddPiece takes either winding, but the corner test and the ear clipping below read a left
    // turn as convex, so clockwise outlines are turned round first.
    if (area < 0) std::reverse(p.begin(), p.end());
    bool convex = true;
    for (std::size_t i = 0, n = p.size(); i < n && convex; ++i)
        convex = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) > 0;
    if (convex) {
        if (p.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
            AddPiece(p.data(), static_cast<int>(p.size()), out);
        } else {
            // Fans around the first point, at most eight points each.
            for (std::size_t start = 1; start + 1 < p.size(); start += b2_maxPolygonVertices - 2) {
                // Each fan begins at the last point of the one before, so neighbouring pieces
                // share an edge and leave no gap. With 10 points, the first piece takes point 0
                // and points 1 to 7, the second point 0 and points 7 to 9.
                b2Vec2 fan[b2_maxPolygonVertices];
                int count = 0;
                fan[count++] = p[0];
                for (std::size_t i = start; i < p.size() && count < b2_maxPolygonVertices; ++i) fan[count++] = p[i];
                AddPiece(fan, count, out);
            }
        }
    } else if (SelfCrossing(p) || !Triangulate(p, out)) {
        // Triangulate may have added pieces before it gave up; a partly covered outline must not
        // pass for the whole shape.
        out.pieces.clear();
    }
    if (out.pieces.empty()) return;
    b2AABB box;
    out.pieces[0].ComputeAABB(&box, Identity(), 0);
    for (std::size_t i = 1; i < out.pieces.size(); ++i) {
        b2AABB more;
        out.pieces[i].ComputeAABB(&more, Identity(), 0);
        box.Combine(more);
    }
    out.box = box;
    out.empty = false;
    if (out.pieces.size() == 1 && out.pieces[0].m_count == 4) {
        bool corners = true;
        for (int i = 0; i < 4 && corners; ++i) {
            const b2Vec2 v = out.pieces[0].m_vertices[i];
            // Exact comparison works here because the box was taken from these same vertices with
            // no radius and no rotation. A rectangle whose corners are slightly off the axes just
            // goes through the general tests.
            corners = (v.x == box.lowerBound.x || v.x == box.upperBound.x) &&
                      (v.y == box.lowerBound.y || v.y == box.upperBound.y);
        }
        out.axisBox = corners;
    }
}

void Build(const Collider2D& collider, WorldShape& out) {
    const Transform& t = collider.transform();
    const Vector2 offset = collider.offset;
    // Kept between builds: a moving collider is rebuilt every step.
    thread_local std::vector<Vector2> outline;
    thread_local std::vector<b2Vec2> world;
    collider.LocalOutline(outline);
    if (outline.empty()) {
        const Vector3 center = t.TransformPoint({offset.x, offset.y, 0});
        const Vector3 scale = t.lossyScale();
        // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 with
        // scale (2, -3) gives 1.5.
        const float radius = std::fabs(collider.LocalRadius()) * std::max(std::fabs(scale.x), std::fabs(scale.y));
        BuildCircle({center.x, center.y}, radius, out);
        return;
    }
    // The buffer still holds the previous collider's points, as changed by BuildPolygon.
    world.clear();
    for (const Vector2& p : outline) {
        // The offset is added before the transform, so it turns and scales with the collider.
        const Vector3 w = t.TransformPoint({offset.x + p.x, offset.y + p.y, 0});
        world.push_back({w.x, w.y});
    }
    BuildPolygon(world, out);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.empty || b.empty || !b2TestOverlap(a.box, b.box)) return false;
    // Boxes that meet are shapes that meet when either fills its box and
    // holds the other's, or both fill theirs.
    if (a.axisBox && (b.axisBox || Inside(b.box, a.box))) return true;
    if (b.axisBox && Inside(a.box, b.box)) return true;
    const b2Transform& xf = Identity();
    if (a.circle && b.circle) return b2TestOverlap(&a.disc, 0, &b.disc, 0, xf, xf);
    if (a.circle || b.circle) {
        const WorldShape& c = a.circle ? a : b;
        const WorldShape& poly = a.circle ? b : a;
        for (const auto& piece : poly.pieces)
            if (b2TestOverlap(&c.disc, 0, &piece, 0, xf, xf)) return true;
        return false;
    }
    for (const auto& pa : a.pieces)
        for (const auto& pb : b.pieces)
            if (b2TestOverlap(&pa, 0, &pb, 0, xf, xf)) return true;
    return false;
}

// The box is a quick rejection; the shape itself decides the rest. Points on the border count as
// inside.
bool Contains(const WorldShape& shape, b2Vec2 point) {
    if (shape.empty || !point.IsValid()) return false;
    if (point.x < shape.box.lowerBound.x || point.y < shape.box.lowerBound.y || point.x > shape.box.upperBound.x ||
        point.y > shape.box.upperBound.y)
        return false;
    if (shape.circle) return shape.disc.TestPoint(Identity(), point);
    for (const auto& piece : shape.pieces)
        if (piece.TestPoint(Identity(), point)) return true;
    return false;
}

bool RayCast(const WorldShape& shape, b2Vec2 p1, b2Vec2 p2, float& fraction, b2Vec2& normal) {
    if (shape.empty) return false;
    // Box2D reports no hit for a ray that starts inside a shape, so that case is answered before
    // casting.
    if (Contains(shape, p1)) {
        fraction = 0;
        b2Vec2 back = p1 - p2;
        // Normalize returns 0 and leaves a near-zero vector as it was, so a segment without length
        // gets a zero normal.
        if (back.Normalize() == 0) back.SetZero();
        normal = back;
        return true;
    }
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1;
    bool hit = false;
    auto consider = [&](const b2Shape& s) {
        b2RayCastOutput output;
        // Pieces are in no order along the ray, so the smallest fraction wins. The caller's
        // fraction is not read before the first hit, and a miss leaves both outputs untouched.
        // From (0,0) to (10,0), a left side at x = 4 gives 0.4.
        if (s.RayCast(&output, input, Identity(), 0) && (!hit || output.fraction < fraction)) {
            hit = true;
            fraction = output.fraction;
            normal = output.normal;
        }
    };
    if (shape.circle) {
        consider(shape.disc);
    } else {
        for (const auto& piece : shape.pieces) consider(piece);
    }
    return hit;
}

bool NearSegment(const WorldShape& shape, b2Vec2 a, b2Vec2 b, float radius) {
    if (shape.empty) return false;
    const b2Vec2 ends[2] = {a, b};
    b2DistanceProxy segment;
    // The proxy keeps a pointer to the ends array, which must therefore outlive every call of the
    // lambda below.
    segment.Set(ends, b2Distance(a, b) < 1e-6f ? 1 : 2, radius);
    auto near = [&](const b2Shape& s) {
        b2DistanceInput input;
        input.proxyA.Set(&s, 0);
        input.proxyB = segment;
        input.transformA = Identity();
        input.transformB = Identity();
        // Both radii are taken off the distance, which becomes 0 on overlap. A disc of radius 1
        // centred 3 units from the segment is just reached with radius 2: 3 - 1 - 2 = 0.
        input.useRadii = true;
        b2SimplexCache cache;
        // A zero count tells b2Distance that there is no earlier simplex to start from.
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        return output.distance <= 1e-6f;
    };
    if (shape.circle) return near(shape.disc);
    for (const auto& piece : shape.pieces)
        if (near(piece)) return true;
    return false;
}

}  // namespace engine::shapes
