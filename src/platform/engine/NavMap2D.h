#pragma once
// A walkable area for path-finding: the world bounds of the box collider on
// this object (read even while that collider is disabled) minus the shapes of
// the obstacle colliders, each grown by `inflateRadius` so that an agent's
// centre keeps that far from them. NavAgent2D walks on it.
//
// Regenerate() reads the box and the obstacles as they are now (colliders on
// the `obstacleMask` layers that take part, the map's own excluded); later
// changes count only after the next Regenerate. The first path request
// generates a map never generated.
//
// Paths: a straight line when it keeps clear; otherwise an A* search over a
// grid of `cellSize` cells (eight neighbours, a diagonal only past two free
// sides, ties broken by cell order, so the same question always gets the
// same path), then shortened by dropping every corner the line of sight lets
// go. A start or goal inside the grown margin of an obstacle (but not inside
// the obstacle) is joined by a leg that needs only to miss the obstacle.
// FindPath fails for a goal outside the box or inside an obstacle, and when
// no free way joins them.
#include <cstdint>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

class NavMap2D final : public CopyableComponent<NavMap2D> {
public:
    NavMap2D();
    NavMap2D(const NavMap2D& other);
    ~NavMap2D() override;

    float cellSize = 0.25f;
    float inflateRadius = 0.2f;
    // Layers whose colliders carve holes; by default the layer "Obstacles"
    // when one has that name.
    int obstacleMask;

    // Rebuilds the area; false (and no area) without a usable box collider.
    bool Regenerate();
    bool generated() const { return generated_; }
    // Counts the regenerations; agents re-plan when it moves on.
    std::uint64_t version() const { return version_; }
    // The walkable box (empty before the first generation).
    Bounds bounds() const { return bounds_; }
    // Strictly inside the box and out of every grown obstacle.
    bool IsWalkable(Vector2 point) const;
    // Strictly inside the box.
    bool InArea(Vector2 point) const;
    // The corners to walk through after `from`, ending at `to`; false and
    // nothing when there is no way (see above).
    bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path);

private:
    struct Obstacles;
    bool PointClear(Vector2 p, float radius) const;
    bool SegmentClear(Vector2 a, Vector2 b, float radius) const;
    float EndRadius(Vector2 p) const;
    int CellOf(Vector2 p) const;
    Vector2 CenterOf(int cell) const;
    int NearestFreeCell(Vector2 p) const;

    bool generated_ = false;
    std::uint64_t version_ = 0;
    Bounds bounds_;
    int columns_ = 0;
    int rows_ = 0;
    float cellWidth_ = 0;
    float cellHeight_ = 0;
    std::vector<unsigned char> free_;
    std::shared_ptr<Obstacles> obstacles_;
};

}  // namespace engine
