#pragma once
// The placement of a scene object in the tree: its parent, its ordered
// children and its local position, rotation and scale. World values are
// composed from the chain of parents on every read.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {

class SceneObject;

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }
    // The scene object's name.
    std::string name() const;

    // The parent, or nullptr for a root.
    Transform* parent() const { return parent_; }
    // Moves this node under `parent` (nullptr: to the roots), as its last
    // child. With worldPositionStays the world position, rotation and (as far
    // as a scale can follow) scale stay; otherwise the local values stay.
    // Throws std::invalid_argument when `parent` is this node or one of its
    // descendants, MissingReferenceError when either object is destroyed.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range outside [0, childCount).
    Transform* GetChild(int index) const;
    // Index among the parent's children (among the roots for a root).
    int GetSiblingIndex() const;
    // Moves this node among its siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // The topmost ancestor (this node for a root).
    Transform& root();
    // True when `other` is this node or one of its ancestors.
    bool IsChildOf(const Transform& other) const;
    // A descendant by name path ("Panel/Button"): each part names a direct
    // child, the first with that name; nullptr when none matches.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Vector3 position() const;
    void SetPosition(Vector3 position);

    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation.normalized(); }
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Rotation as Euler angles in degrees; a 2D rotation is the z angle.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }
    // The product of the local scales up the chain (exact while the chain is
    // unrotated or its scales uniform, an approximation otherwise).
    Vector3 lossyScale() const;

    // A point from this node's space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class SceneObject;
    friend class Engine;
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    std::vector<Transform*>& Siblings() const;
    void Detach();
    void Attach(Transform* parent, int index);

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    // Not owning: the engine owns every scene object and unlinks a node from
    // its parent before the node goes away.
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
