/*
 * Derives a UI rectangle from its anchors, pivot and sizeDelta and from the parent's rectangle.
 * Nothing is cached: each query climbs the parents again through ParentRect and rect. Because the
 * transform stores the local position, the anchor and pivot setters must read the anchored
 * position before changing their field and write it back afterwards.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/SceneObject.h"

namespace engine {

// The climb ends at the first ancestor without a RectTransform, which counts as an all-zero
// rectangle.
Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    const RectTransform* parentRect = parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
    return parentRect ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    // With anchors 0 and 1, pivot 0.25 and a parent from -100 to 100, the fraction is 0.25 and the
    // reference point -50.
    const Vector2 fraction{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                           anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return parent.min() + Vector2::Scale(fraction, parent.size());
}

Rect RectTransform::rect() const {
    const Vector2 parentSize = ParentRect().size();
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give a width of 180; with pivot 0.5,
    // x is -90.
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 local = AnchorReference() + value;
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - offsetMin();
    // With width delta 100 and pivot 0.25, moving the corner by 20 shifts the pivot by 15 and
    // leaves 80, so offsetMax stays 75 beyond the old position.
    const Vector2 position = anchoredPosition() + Vector2::Scale(change, Vector2::one() - pivot_);
    sizeDelta_ -= change;
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    const Vector2 position = anchoredPosition() + Vector2::Scale(change, pivot_);
    sizeDelta_ += change;
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    const Vector2 position = anchoredPosition();
    anchorMin_ = value;
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    const Vector2 position = anchoredPosition();
    anchorMax_ = value;
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(Vector2 value) {
    const Vector2 position = anchoredPosition();
    pivot_ = value;
    SetAnchoredPosition(position);
}

}  // namespace engine
