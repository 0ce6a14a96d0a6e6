/*
 * Lays out children by walking a cursor from the group's start edge and moving each child so that
 * its own edge meets the cursor.
 */
#include "platform/engine/LayoutGroup.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

namespace engine {

void LayoutGroup::Arrange() {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect box = own->rect();
    const bool row = axis == Axis::Horizontal;
    // The start edge in the group's own space (its pivot at the origin).
    float cursor = row ? box.x : box.y + box.height;
    auto& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* child = t.GetChild(i);
        if (!child->sceneObject().activeSelf()) continue;
        const auto* rect = child->sceneObject().GetComponent<RectTransform>();
        if (!rect) continue;
        const Rect r = rect->rect();
        auto position = child->localPosition();
        if (row) {
            // Subtracting r.x allows for the child's pivot: with the cursor at -200 and r.x at -50
            // the child goes to -150. A width of 100 and spacing of 10 then move the cursor to
            // -90.
            position.x = cursor - r.x;
            cursor += r.width + spacing;
        } else {
            // A column runs downwards, so the child's top edge meets the cursor, which then
            // decreases.
            position.y = cursor - (r.y + r.height);
            cursor -= r.height + spacing;
        }
        child->SetLocalPosition(position);
    }
}

}  // namespace engine
