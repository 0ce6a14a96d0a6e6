/*
 * Ties a collider to Physics2D and caches the world shape that its bounds, point and overlap
 * queries share. OnCreate registers it, and OnDestroyed or, failing that, the destructor
 * unregisters it, with registered_ preventing a second time. The queries check that the collider
 * is alive and active before they call worldShape(), which does not check this itself.
 */
#include "platform/engine/Collider2D.h"

#include <cmath>

#include "platform/engine/Physics2D.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ShapeGeometry2D.h"

namespace engine {

namespace {

// Copies draw a new number too, so no two colliders share a place in the order.
std::uint64_t NextSequence() {
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace

// The last placed shape and what it was placed from: the local placement of
// every node from the collider's up to its root, which the world placement
// is made of, so comparing them needs no arithmetic.
struct Collider2D::Placement {
    struct Node {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool operator==(const Node&) const = default;
    };
    bool valid = false;
    std::uint64_t version = 0;
    Vector2 offset;
    std::vector<Node> chain;
    shapes::WorldShape shape;

    // A changed parent shows up as a different node pointer. The final length test catches a chain
    // that became shorter: three nodes remembered and two matched now gives 2 != 3, so the shape
    // is rebuilt.
    bool Same(const Transform& t) const {
        std::size_t i = 0;
        for (const Transform* n = &t; n; n = n->parent(), ++i)
            if (i == chain.size() || !(chain[i] == Node{n, n->localPosition(), n->localRotation(), n->localScale()}))
                return false;
        return i == chain.size();
    }
    void Remember(const Transform& t) {
        chain.clear();
        for (const Transform* n = &t; n; n = n->parent())
            chain.push_back({n, n->localPosition(), n->localRotation(), n->localScale()});
    }
};

Collider2D::Collider2D() : sequence_(NextSequence()), placement_(std::make_shared<Placement>()) {}

const std::vector<Collider2D::Listener>& Collider2D::triggerListeners() const {
    const SceneObject& o = sceneObject();
    // The remembered version starts at the largest 64-bit value, so the first call finds a
    // mismatch and fills the list.
    if (listenersVersion_ != o.componentsVersion()) {
        listeners_.clear();
        for (Component* c : o.GetAllComponents())
            if (auto* l = dynamic_cast<TriggerListener2D*>(c)) listeners_.push_back({l, c});
        listenersVersion_ = o.componentsVersion();
    }
    return listeners_;
}

// The copy needs its own Placement, since a shared one would let two colliders overwrite each
// other's cached shape. registered_ starts false, so the copy registers through its own OnCreate.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger(other.isTrigger),
      offset(other.offset),
      sequence_(NextSequence()),
      placement_(std::make_shared<Placement>()) {}

const shapes::WorldShape& Collider2D::worldShape() const {
    Placement& p = *placement_;
    const Transform& t = transform();
    // offset is a public field whose changes do not bump shapeVersion_, so it is compared by
    // value.
    if (p.valid && p.version == shapeVersion_ && p.offset == offset && p.Same(t)) return p.shape;
    shapes::Build(*this, p.shape);
    p.valid = true;
    p.version = shapeVersion_;
    p.offset = offset;
    p.Remember(t);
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
        // The flag is already cleared here, so the destructor will not unregister again.
        Physics2D::Unregister(*this);
    }
}

bool Collider2D::takesPart() const {
    // Must precede worldShape(), because transform() throws once the component or its object is
    // destroyed.
    if (!IsAlive() || !isActiveAndEnabled()) return false;
    return !worldShape().empty;
}

Bounds Collider2D::bounds() const {
    if (!IsAlive() || !isActiveAndEnabled()) return {};
    const shapes::WorldShape& shape = worldShape();
    if (shape.empty) return {};
    // Extents are half sizes, hence the doubling below: a box from x = 1 to x = 3 has centre 2,
    // extent 1 and width 2.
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
    // A size of (-4, 2) gives half sizes 2 and 1, so the corners run counter-clockwise from the
    // lower left whatever the signs.
    const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    out.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

}  // namespace engine
