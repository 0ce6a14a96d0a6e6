/*
 * Links nodes into a tree and converts placements between local and world space. A node stores
 * only local values: reading a world value composes it up the parent links, and writing one first
 * undoes the parent's chain. Siblings yields the list a node sits in, the parent's children or the
 * engine's roots, and the linking code edits that list in place. Reparenting reads the old state,
 * detaches, attaches and then converts back, in that order, because both the list and the world
 * values depend on parent_.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by a zero scale maps
// back to 0: 6 / 2 is 3, 6 / 0 is 0.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
Vector3 SafeDivide(Vector3 a, Vector3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }

void RequireAlive(const Transform& t, const char* what) {
    if (!t.sceneObject().IsAlive())
        throw MissingReferenceError(std::string(what) + ": the scene object has been destroyed");
}
}  // namespace

std::string Transform::name() const { return owner_.name(); }

std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : Engine::Roots();
}

void Transform::Detach() {
    // Taken while parent_ still names the old parent; once that is cleared, Siblings would return
    // the roots.
    auto& siblings = Siblings();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::Attach(Transform* parent, int index) {
    parent_ = parent;
    auto& siblings = Siblings();
    // The size itself is allowed and means the end: among 3 siblings, 7 becomes 3 and -1 becomes
    // 0.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    RequireAlive(*this, "SetParent");
    if (parent) {
        RequireAlive(*parent, "SetParent");
        // A cycle would leave the loops that climb parent_ without an end.
        if (parent == this || parent->IsChildOf(*this))
            throw std::invalid_argument("SetParent: '" + parent->name() + "' is '" + name() +
                                        "' or one of its descendants");
    }
    if (parent == parent_) return;
    const bool wasActive = owner_.activeInHierarchy();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Detach();
    Attach(parent, parent ? parent->childCount() : static_cast<int>(Engine::Roots().size()));
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent scaled by 2 becomes local 3; an axis the parent flattens to
        // 0 gets local 0.
        localScale_ = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
    }
    Engine::ActivationChanged(owner_, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("GetChild: index " + std::to_string(index) + " outside [0, " +
                                std::to_string(childCount()) + ") on '" + name() + "'");
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    RequireAlive(*this, "SetSiblingIndex");
    auto& siblings = Siblings();
    // The index counts positions after removal: in [A, B, C], moving A to 1 first leaves [B, C]
    // and ends as [B, A, C].
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Commits to the first living child with each name and does not go back: for "A/B", if the first A
// has no B, the result is nullptr even when a later A has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : node->children_) {
            if (child->owner_.IsAlive() && child->owner_.name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Transform*>(next);
        node = next;
        path = path.substr(slash + 1);
    }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Scale, then rotate, then shift at each level: unrotated, with scale 2 and position 1, a
    // coordinate of 3 becomes 7.
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

// From the root down: into the parent's space first, then this node's.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes those steps in reverse order: 7 - 1 is 6, and 6 / 2 is 3.
    return SafeDivide(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

// localPosition_ is already in the parent's space, so this node's own rotation and scale take no
// part.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation).normalized();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
    return s;
}

}  // namespace engine
