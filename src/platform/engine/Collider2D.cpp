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

Collider2D::Collider2D() : sequence_(NextSequence()) {}

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger(other.isTrigger), offset(other.offset), sequence_(NextSequence()) {}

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
    shapes::WorldShape shape;
    shapes::Build(*this, shape);
    return !shape.empty;
}

Bounds Collider2D::bounds() const {
    if (!IsAlive() || !isActiveAndEnabled()) return {};
    shapes::WorldShape shape;
    shapes::Build(*this, shape);
    if (shape.empty) return {};
    const b2Vec2 c = shape.box.GetCenter(), e = shape.box.GetExtents();
    const float z = transform().position().z;
    return Bounds({c.x, c.y, z}, {2 * e.x, 2 * e.y, 0});
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!IsAlive() || !isActiveAndEnabled()) return false;
    shapes::WorldShape shape;
    shapes::Build(*this, shape);
    return shapes::Contains(shape, shapes::ToB2(point));
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    if (!IsAlive() || !isActiveAndEnabled() || !other.IsAlive() || !other.isActiveAndEnabled()) return false;
    shapes::WorldShape a, b;
    shapes::Build(*this, a);
    shapes::Build(other, b);
    return shapes::Overlap(a, b);
}

std::vector<Vector2> BoxCollider2D::LocalOutline() const {
    const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    return {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
}

}  // namespace engine
