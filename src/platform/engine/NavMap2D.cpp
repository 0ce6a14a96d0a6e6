/*
 * Turns a box collider and the obstacles around it into a grid of free and blocked cells, and
 * plans paths over it. Regenerate takes a snapshot of the shapes and fills free_; the queries then
 * read only that snapshot, not the live colliders. FindPath tries the straight line first, then
 * joins both ends to free cells, searches the grid and straightens the result. SegmentClear is the
 * one clearance test behind all these steps, so grid, joins and shortcuts agree on what blocks.
 */
#include "platform/engine/NavMap2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/engine/Collider2D.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ShapeGeometry2D.h"

namespace engine {

namespace {

// A finer grid than this is coarsened to it.
constexpr int MaxCells = 1 << 20;
// How far (in cells) a start or goal looks for a free cell to join.
constexpr int JoinReach = 6;

// Without a layer of that name the mask is 0, with no layer selected.
int DefaultObstacleMask() {
    const int layer = LayerMask::NameToLayer("Obstacles");
    return layer < 0 ? 0 : (1 << layer);
}

}  // namespace

struct NavMap2D::Obstacles {
    std::vector<shapes::WorldShape> shapes;
};

// Each map, copies included, allocates its own Obstacles. Sharing one would let a Regenerate on
// one map clear the shapes of another.
NavMap2D::NavMap2D() : obstacleMask(DefaultObstacleMask()), obstacles_(std::make_shared<Obstacles>()) {}

// A copy takes the settings; it generates its own area.
NavMap2D::NavMap2D(const NavMap2D& other)
    : CopyableComponent<NavMap2D>(other),
      cellSize(other.cellSize),
      inflateRadius(other.inflateRadius),
      obstacleMask(other.obstacleMask),
      obstacles_(std::make_shared<Obstacles>()) {}

NavMap2D::~NavMap2D() = default;

bool NavMap2D::Regenerate() {
    // Raised even when the rebuild fails below, so an agent walking on the old area notices that
    // it is gone. generated_ turns true only at the very end, once every field is filled.
    ++version_;
    generated_ = false;
    bounds_ = {};
    free_.clear();
    obstacles_->shapes.clear();
    columns_ = rows_ = 0;
    if (!IsAlive()) return false;
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) return false;
    shapes::WorldShape area;
    shapes::Build(*box, area);
    if (area.empty) return false;
    const b2Vec2 c = area.box.GetCenter(), e = area.box.GetExtents();
    // Extents are half sizes, hence the doubling.
    bounds_ = Bounds({c.x, c.y, transform().position().z}, {2 * e.x, 2 * e.y, 0});
    for (Collider2D* collider : Physics2D::ActiveColliders(obstacleMask)) {
        // The map's own box covers the whole area and would block every cell.
        if (collider == box) continue;
        shapes::WorldShape shape;
        shapes::Build(*collider, shape);
        if (!shape.empty) obstacles_->shapes.push_back(std::move(shape));
    }
    // A zero, negative or non-finite size falls back to 0.25. The cell then doubles until the grid
    // fits MaxCells: a 1000 by 1000 box at 0.25 would need 16 million cells, at 0.5 still 4
    // million, and at 1 it fits with one million.
    float cell = std::isfinite(cellSize) && cellSize > 0 ? cellSize : 0.25f;
    const float width = bounds_.size.x, height = bounds_.size.y;
    while (static_cast<double>(std::ceil(width / cell)) * std::ceil(height / cell) > MaxCells) cell *= 2;
    columns_ = std::max(1, static_cast<int>(std::ceil(width / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(height / cell)));
    // Cells are resized to fill the box exactly: a width of 1.1 at 0.25 gives 5 columns of 0.22.
    // Cells need not be square, so the two sizes are kept apart.
    cellWidth_ = width / static_cast<float>(columns_);
    cellHeight_ = height / static_cast<float>(rows_);
    const float margin = std::max(0.0f, inflateRadius);
    free_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    // A cell is judged by its centre alone, with the full margin around it.
    for (int i = 0; i < columns_ * rows_; ++i) free_[static_cast<std::size_t>(i)] = PointClear(CenterOf(i), margin) ? 1 : 0;
    generated_ = true;
    return true;
}

bool NavMap2D::InArea(Vector2 p) const {
    if (!generated_) return false;
    const Vector3 lo = bounds_.min(), hi = bounds_.max();
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
}

bool NavMap2D::IsWalkable(Vector2 p) const { return InArea(p) && PointClear(p, std::max(0.0f, inflateRadius)); }

// A point is a segment of zero length.
bool NavMap2D::PointClear(Vector2 p, float radius) const { return SegmentClear(p, p, radius); }

bool NavMap2D::SegmentClear(Vector2 a, Vector2 b, float radius) const {
    const float lx = std::min(a.x, b.x) - radius, hx = std::max(a.x, b.x) + radius;
    const float ly = std::min(a.y, b.y) - radius, hy = std::max(a.y, b.y) + radius;
    for (const auto& shape : obstacles_->shapes) {
        // A cheap reject on bounding boxes, already grown by the radius, before the exact shape
        // test.
        if (shape.box.upperBound.x < lx || shape.box.lowerBound.x > hx || shape.box.upperBound.y < ly ||
            shape.box.lowerBound.y > hy)
            continue;
        if (shapes::NearSegment(shape, shapes::ToB2(a), shapes::ToB2(b), radius)) return false;
    }
    return true;
}

// A point already inside the margin could never start or end a clear segment at full radius, so it
// gets 0 and its legs need only miss the obstacle itself.
float NavMap2D::EndRadius(Vector2 p) const {
    const float margin = std::max(0.0f, inflateRadius);
    return PointClear(p, margin) ? margin : 0.0f;
}

int NavMap2D::CellOf(Vector2 p) const {
    const Vector3 lo = bounds_.min();
    // The clamp matters for a path's start, which is not checked against the box: a start outside
    // it maps to the nearest edge cell.
    const int cx = std::clamp(static_cast<int>(std::floor((p.x - lo.x) / cellWidth_)), 0, columns_ - 1);
    const int cy = std::clamp(static_cast<int>(std::floor((p.y - lo.y) / cellHeight_)), 0, rows_ - 1);
    return cy * columns_ + cx;
}

// Undoes the row-by-row numbering of CellOf: with 5 columns, cell 7 is column 2, row 1.
Vector2 NavMap2D::CenterOf(int cell) const {
    const Vector3 lo = bounds_.min();
    const int cx = cell % columns_, cy = cell / columns_;
    return {lo.x + (static_cast<float>(cx) + 0.5f) * cellWidth_, lo.y + (static_cast<float>(cy) + 0.5f) * cellHeight_};
}

int NavMap2D::NearestFreeCell(Vector2 p) const {
    const float radius = EndRadius(p);
    const int home = CellOf(p);
    const int hx = home % columns_, hy = home / columns_;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    // Searches square rings outward from the home cell and stops after the first ring with a
    // usable cell. Within a ring the nearest centre with a clear line to p wins. -1 means none
    // lies within JoinReach.
    for (int ring = 0; ring <= JoinReach && best < 0; ++ring) {
        for (int y = hy - ring; y <= hy + ring; ++y)
            for (int x = hx - ring; x <= hx + ring; ++x) {
                // Skips the inside of the square, which earlier rings have covered.
                if (std::max(std::abs(x - hx), std::abs(y - hy)) != ring) continue;
                if (x < 0 || y < 0 || x >= columns_ || y >= rows_) continue;
                const int cell = y * columns_ + x;
                if (!free_[static_cast<std::size_t>(cell)]) continue;
                const Vector2 center = CenterOf(cell);
                const float d = Vector2::Distance(p, center);
                if (d < bestDistance && SegmentClear(p, center, radius)) {
                    best = cell;
                    bestDistance = d;
                }
            }
    }
    return best;
}

bool NavMap2D::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& path) {
    path.clear();
    if (!generated_ && !Regenerate()) return false;
    // Tested with radius 0, so a goal within the margin is still accepted.
    if (!InArea(to) || !PointClear(to, 0)) return false;
    const float margin = std::max(0.0f, inflateRadius);
    const float fromRadius = EndRadius(from), toRadius = EndRadius(to);
    // The smaller radius holds for the whole line: if either end lies inside a margin, the line
    // need only miss the obstacles.
    if (SegmentClear(from, to, std::min(fromRadius, toRadius))) {
        path.push_back(to);
        return true;
    }
    const int start = NearestFreeCell(from), goal = NearestFreeCell(to);
    if (start < 0 || goal < 0) return false;

    // A* over the free cells.
    const std::size_t n = free_.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    // -1 marks a cell without a predecessor; the start keeps it, which ends the walk back below.
    std::vector<int> parent(n, -1);
    std::vector<unsigned char> closed(n, 0);
    using Entry = std::pair<float, int>;  // estimate, cell: ties go to the lower cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const Vector2 goalCenter = CenterOf(goal);
    cost[static_cast<std::size_t>(start)] = 0;
    // The straight-line distance never exceeds the length of a grid route, so the goal's cost is
    // the shortest, rounding aside, when it is taken from the queue.
    open.push({Vector2::Distance(CenterOf(start), goalCenter), start});
    bool found = false;
    while (!open.empty()) {
        const int cell = open.top().second;
        open.pop();
        // A cell whose cost drops is pushed again instead of updated in the queue, so outdated
        // entries turn up later and are skipped here.
        if (closed[static_cast<std::size_t>(cell)]) continue;
        closed[static_cast<std::size_t>(cell)] = 1;
        if (cell == goal) {
            found = true;
            break;
        }
        const int cx = cell % columns_, cy = cell / columns_;
        const Vector2 here = CenterOf(cell);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= columns_ || y >= rows_) continue;
                const int next = y * columns_ + x;
                if (!free_[static_cast<std::size_t>(next)] || closed[static_cast<std::size_t>(next)]) continue;
                // A diagonal step needs both cells beside it free, or it would cut an obstacle's
                // corner: from (2, 2) to (3, 3), both (3, 2) and (2, 3) must be free.
                if (dx != 0 && dy != 0 &&
                    (!free_[static_cast<std::size_t>(cy * columns_ + x)] ||
                     !free_[static_cast<std::size_t>(y * columns_ + cx)]))
                    continue;
                const Vector2 there = CenterOf(next);
                const float g = cost[static_cast<std::size_t>(cell)] + Vector2::Distance(here, there);
                if (g < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = g;
                    parent[static_cast<std::size_t>(next)] = cell;
                    open.push({g + Vector2::Distance(there, goalCenter), next});
                }
            }
    }
    if (!found) return false;

    std::vector<Vector2> corners{from};
    std::vector<float> radii{fromRadius};
    std::vector<int> cells;
    // Parents lead from goal to start, so the cells are read in reverse below.
    for (int cell = goal; cell >= 0; cell = parent[static_cast<std::size_t>(cell)]) cells.push_back(cell);
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        corners.push_back(CenterOf(*it));
        // Free cells were cleared at the full margin, so their centres keep it; only the two real
        // ends may have a smaller radius.
        radii.push_back(margin);
    }
    corners.push_back(to);
    radii.push_back(toRadius);

    // Keep only the corners the line of sight cannot skip.
    std::size_t at = 0;
    const std::size_t last = corners.size() - 1;
    // From each kept corner, reach moves on while the next corner is in clear sight, and stops at
    // the first that is not. It starts at at + 1, so every pass advances and the loop ends. The
    // start is never written to path, and the last corner written is the goal.
    while (at < last) {
        std::size_t reach = at + 1;
        while (reach + 1 <= last && SegmentClear(corners[at], corners[reach + 1], std::min(radii[at], radii[reach + 1])))
            ++reach;
        path.push_back(corners[reach]);
        at = reach;
    }
    return true;
}

}  // namespace engine
