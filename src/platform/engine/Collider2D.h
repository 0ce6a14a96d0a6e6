#pragma once
// 2D colliders: box, circle and polygon areas on a scene object, placed by its
// transform (position, z rotation, scale; z is ignored). Physics2D.h answers
// the queries over them and reports trigger contacts; no bodies are simulated.
//
// Rules every query and contact report keeps:
//   - only colliders that are enabled on objects active in the hierarchy take
//     part (a disabled or inactive one reports nothing and is hit by nothing);
//   - a shape without area (a zero size or scale, all points in a line, a
//     radius of 0) overlaps nothing and is hit by nothing; the shape is
//     judged after the transform, so a cone scaled to zero width is empty;
//   - points on the outline count as inside.
// A polygon may be concave; its points are taken in order as one closed
// outline (either winding). Edges that cross each other make an outline
// whose inside is undefined; such a polygon is treated as empty.
//
// Components on the object (or on the other object) that implement
// TriggerListener2D hear the contacts of a trigger, see Physics2D.h.
#include <cstdint>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

class Collider2D;
namespace shapes {
struct WorldShape;
}

// Implemented by components that want to hear trigger contacts of their
// object's colliders: `other` is the collider of the other object.
class TriggerListener2D {
public:
    virtual ~TriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // A trigger reports contacts (Physics2D.h); queries hit triggers and
    // solid colliders alike.
    bool isTrigger = false;
    // The shape's centre in the object's local space.
    Vector2 offset;

    // World bounds of the shape; empty while the collider is disabled, its
    // object inactive or the shape without area.
    Bounds bounds() const;
    // Whether the world point lies inside the shape (false while it takes no part).
    bool OverlapPoint(Vector2 point) const;
    // Whether the two shapes share a point (false when either takes no part).
    bool Overlaps(const Collider2D& other) const;
    // Takes part in queries and contacts now.
    bool takesPart() const;

    // The order colliders were made in; queries list equal hits in this order.
    std::uint64_t sequence() const { return sequence_; }

    // The shape's outline in the object's local space, before the offset:
    // the polygon's or the box's corners, none for a circle (fills `out`).
    virtual void LocalOutline(std::vector<Vector2>& out) const = 0;
    // A circle's radius in local units, 0 for the polygonal shapes.
    virtual float LocalRadius() const { return 0; }
    // Bumped whenever the local shape changes (cached pieces are rebuilt).
    std::uint64_t shapeVersion() const { return shapeVersion_; }
    // Inside the engine: the shape placed in the world now, whether or not
    // the collider takes part. Rebuilt only when the shape, the offset or
    // the object's world placement changed since the last call.
    const shapes::WorldShape& worldShape() const;
    // Inside the engine: the trigger listeners among its object's components
    // (with each one's component), found again only when those changed.
    struct Listener {
        TriggerListener2D* listener;
        Component* component;
    };
    const std::vector<Listener>& triggerListeners() const;

protected:
    Collider2D();
    Collider2D(const Collider2D& other);
    void TouchShape() { ++shapeVersion_; }
    void OnCreate() override;
    void OnDestroyed() override;

private:
    struct Placement;

    std::uint64_t sequence_;
    std::uint64_t shapeVersion_ = 1;
    bool registered_ = false;
    mutable std::shared_ptr<Placement> placement_;
    mutable std::vector<Listener> listeners_;
    mutable std::uint64_t listenersVersion_ = ~std::uint64_t{0};
};

class BoxCollider2D final : public CopyableComponent<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size) : size_(size) {}

    // Width and height in local units (negative values count as their size).
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) {
        size_ = size;
        TouchShape();
    }
    void LocalOutline(std::vector<Vector2>& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D final : public CopyableComponent<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}

    // In local units; the world radius scales by the larger of |scale.x|, |scale.y|.
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        TouchShape();
    }
    void LocalOutline(std::vector<Vector2>& out) const override { out.clear(); }
    float LocalRadius() const override { return radius_; }

private:
    float radius_ = 0.5f;
};

class PolygonCollider2D final : public CopyableComponent<PolygonCollider2D, Collider2D> {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) {
        points_ = std::move(points);
        TouchShape();
    }
    void LocalOutline(std::vector<Vector2>& out) const override { out = points_; }

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
