#pragma once
// The UI scroll view: a content rectangle moved behind a viewport by drags,
// the mouse wheel, its velocity and its normalized positions.
//
// Rules:
//   - The viewport is `viewport`'s rectangle, else this object's; both it and
//     `content` are placed as the drawer places UI (world position plus the
//     RectTransform's rectangle, in canvas units). Without a content, or
//     without a RectTransform for the viewport, nothing moves.
//   - An axis scrolls only when it is switched on and the content is larger
//     than the viewport along it; the content then never uncovers the
//     viewport: its edges stay at or beyond the viewport's (clamped ends).
//   - Normalized positions run 0..1: vertical 0 shows the content's bottom,
//     1 its top; horizontal 0 its left, 1 its right edge. Writing one moves
//     the content in the next late update; every move writes them back.
//   - A drag moves the content with the pointer (screen pixels turned into
//     canvas units by the event's pixelsPerUnit). The wheel moves it by
//     `scrollSensitivity` canvas units a notch, up showing more of the top.
//   - With inertia, a drag leaves the content its last speed (`velocity`,
//     canvas units a second), which slows by `decelerationRate` each second;
//     velocity set from outside moves the content the same way. Reaching an
//     end stops that axis.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EventData.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Vector2.h"

namespace engine {

class ScrollRect final : public CopyableComponent<ScrollRect>,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;

    float verticalNormalizedPosition = 1;
    float horizontalNormalizedPosition = 0;
    Vector2 velocity{};

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;

    // Whether a drag is under way.
    bool dragging() const { return dragging_; }

    void RemapReferences(const CloneMap& map) override {
        map.Remap(content);
        map.Remap(viewport);
    }

protected:
    void OnLateUpdate() override;

private:
    struct Span {
        float viewMin, viewSize, contentMin, contentSize;
        float hidden() const { return contentSize - viewSize; }
    };
    // The content's and the viewport's extents along x and y; false when either is missing.
    bool Measure(Span& x, Span& y) const;
    // Moves the content by the offset, kept within the ends; returns the offset applied.
    Vector2 MoveContent(Vector2 offset);
    // The normalized positions from where the content is.
    void ReadPositions();
    // Places the content at the normalized positions.
    void ApplyPositions();

    bool dragging_ = false;
    // The normalized positions as last read or applied: a difference is a write from outside.
    float appliedVertical_ = 1;
    float appliedHorizontal_ = 0;
    // What drags moved the content since the last late update (for the drag's speed).
    Vector2 dragMoved_{};
};

// The legacy on-screen text of an object (drawn outside any canvas).
class GUIText final : public CopyableComponent<GUIText> {
public:
    std::string text;
};

}  // namespace engine
