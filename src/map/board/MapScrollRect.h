#pragma once
// The map's vertical scroll view, as far as the map uses one: the moving
// content and its normalized vertical position (0 bottom, 1 top). Setting
// the position moves the content down by that share of `scrollRange`; a
// detached content (no `content`) stays where it is.
//
// The player moves it as any scroll view (engine ScrollRect.h): a drag
// carries the content with the pointer (pixels turned into the content's
// units by the event's pixelsPerUnit), the wheel moves it `scrollSensitivity`
// units a notch, up towards the top; both stop at the ends. While the content
// is detached (the pin's walk) neither moves anything.
#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/EventData.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class MapScrollRect final : public engine::CopyableComponent<MapScrollRect>,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler,
                            public engine::IScrollHandler {
public:
    engine::Ref<engine::SceneObject> content;
    // How far the content moves between bottom and top, in its parent's units.
    float scrollRange = 0;
    float scrollSensitivity = 40;

    float verticalNormalizedPosition() const { return position_; }
    void SetVerticalNormalizedPosition(float position) {
        position_ = std::clamp(position, 0.0f, 1.0f);
        if (auto* c = content.Get()) {
            auto p = c->transform().localPosition();
            p.y = -position_ * scrollRange;
            c->transform().SetLocalPosition(p);
        }
    }

    void OnBeginDrag(const engine::PointerEventData&) override { dragging_ = true; }
    void OnDrag(const engine::PointerEventData& eventData) override {
        if (dragging_ && eventData.pixelsPerUnit > 0) MoveContent(eventData.delta.y / eventData.pixelsPerUnit);
    }
    void OnEndDrag(const engine::PointerEventData&) override { dragging_ = false; }
    // Turned up, the wheel brings the top into view: the content moves down.
    void OnScroll(const engine::PointerEventData& eventData) override {
        MoveContent(-eventData.scrollDelta.y * scrollSensitivity);
    }

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(content); }

private:
    // The content's y grows by `up` units, within the ends (content at 0 shows
    // the bottom), from where the content is now.
    void MoveContent(float up) {
        auto* c = content.Get();
        if (!c || scrollRange <= 0) return;
        SetVerticalNormalizedPosition(-(c->transform().localPosition().y + up) / scrollRange);
    }

    float position_ = 0;
    bool dragging_ = false;
};

}  // namespace Zintar
