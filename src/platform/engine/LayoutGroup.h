#pragma once
// A row or a column of a UI element's children, as list templates need when
// their views copy a row template into a parent and leave the placing to it.
//
// Rules:
// - In its late update (so rows added this frame are placed before the
//   frame is drawn) every active child with a RectTransform is moved along
//   the axis, in sibling order: the first stands against the group's start
//   edge (the left for a row, the top for a column) and each next one
//   `spacing` canvas units after the one before. The other axis and z are
//   left as they are.
// - Inactive children and children without a RectTransform take no place.
// - Without a RectTransform of its own the group places nothing.
#include "platform/engine/Component.h"

namespace engine {

class LayoutGroup final : public CopyableComponent<LayoutGroup> {
public:
    enum class Axis { Horizontal, Vertical };

    Axis axis = Axis::Horizontal;
    float spacing = 0;

    // Places the children now.
    void Arrange();

protected:
    void OnLateUpdate() override { Arrange(); }
};

}  // namespace engine
