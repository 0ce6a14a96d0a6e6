#pragma once
// The placement of a UI element: a rectangle relative to its parent's.
//
// The model: anchors (lower-left anchorMin, upper-right anchorMax) as
// fractions of the parent's rectangle, a pivot as fractions of this
// rectangle, sizeDelta (the size beyond the anchors' span) and the anchored
// position (the pivot's offset from the anchors' reference point). The
// anchored position lives in the object's transform: the local position is
// the anchors' reference point plus the anchored position, so moving the
// transform moves the rectangle. The corner offsets (offsetMin, offsetMax)
// are the rectangle's lower-left and upper-right corners relative to the
// lower and upper anchors.
//
// The parent's rectangle is that of the parent object's RectTransform; an
// element without one lies in a rectangle of zero size at the parent's origin.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

// A rectangle by its lower-left corner and size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform final : public CopyableComponent<RectTransform> {
public:
    RectTransform() = default;
    // A layout given before the component is on an object (as a description
    // gives it); the anchored position then follows from the transform.
    RectTransform(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta)
        : anchorMin_(anchorMin), anchorMax_(anchorMax), pivot_(pivot), sizeDelta_(sizeDelta) {}

    // This element's rectangle in its own space (the pivot at the origin).
    Rect rect() const;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    // Anchors and pivot change the rectangle; the anchored position and
    // sizeDelta stay.
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }
    void SetAnchoredPosition(Vector2 value);
    // Moves one corner; the other corner stays where it is.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
