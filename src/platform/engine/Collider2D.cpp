#include "platform/engine/Collider2D.h"

#include <cmath>

#include "platform/engine/Physics2D.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ShapeGeometry2D.h"

namespace engine {

namespace {

std::uint64_t NextSequence() {
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace

// The last placed shape and what it was placed from.
struct Collider2D::Placement {
    bool valid = false;
    std::uint64_t version = 0;
    Vector2 offset;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 corner;  // a point off the origin: catches shears of the parents
    shapes::WorldShape shape;
};

Collider2D::Collider2D() : sequence_(NextSequence()), placement_(std::make_shared<Placement>()) {}

const std::vector<Collider2D::Listener>& Collider2D::triggerListeners() const {
    const SceneObject& o = sceneObject();
    if (listenersVersion_ != o.componentsVersion()) {
        listeners_.clear();
        for (Component* c : o.GetAllComponents())
            if (auto* l = dynamic_cast<TriggerListener2D*>(c)) listeners_.push_back({l, c});
        listenersVersion_ = o.componentsVersion();
    }
    return listeners_;
}

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger(other.isTrigger),
      offset(other.offset),
      sequence_(NextSequence()),
      placement_(std::make_shared<Placement>()) {}

const shapes::WorldShape& Collider2D::worldShape() const {
    Placement& p = *placement_;
    const Transform& t = transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    const Vector3 corner = t.TransformPoint({1, 1, 0});
    if (p.valid && p.version == shapeVersion_ && p.offset == offset && p.position == position &&
        p.rotation == rotation && p.scale == scale && p.corner == corner)
        return p.shape;
    shapes::Build(*this, p.shape);
    p.valid = true;
    p.version = shapeVersion_;
    p.offset = offset;
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    p.corner = corner;
    return p.shape;
}

Collider2D::~Collider2D() {
    if (registered_) Physics2D::Unregister(*this);
}

void Collider2D::OnCreate() {
    if (!registered_) {
        registered_ = true;
        Physics2D::Register(*this);
    }
}

void Collider2D::OnDestroyed() {
    if (registered_) {
        registered_ = false;
        Physics2D::Unregister(*this);
    }
}

bool Collider2D::takesPart() const {
    if (!IsAlive() || !isActiveAndEnabled()) return false;
    return !worldShape().empty;
}

Bounds Collider2D::bounds() const {
    if (!IsAlive() || !isActiveAndEnabled()) return {};
    const shapes::WorldShape& shape = worldShape();
    if (shape.empty) return {};
    const b2Vec2 c = shape.box.GetCenter(), e = shape.box.GetExtents();
    const float z = transform().position().z;
    return Bounds({c.x, c.y, z}, {2 * e.x, 2 * e.y, 0});
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!IsAlive() || !isActiveAndEnabled()) return false;
    return shapes::Contains(worldShape(), shapes::ToB2(point));
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    if (!IsAlive() || !isActiveAndEnabled() || !other.IsAlive() || !other.isActiveAndEnabled()) return false;
    return shapes::Overlap(worldShape(), other.worldShape());
}

void BoxCollider2D::LocalOutline(std::vector<Vector2>& out) const {
    const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    out.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

}  // namespace engine
