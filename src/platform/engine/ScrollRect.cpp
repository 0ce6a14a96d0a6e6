#include "platform/engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

// Below this speed (canvas units a second) a gliding content stops.
constexpr float RestingSpeed = 1;

}  // namespace

bool ScrollRect::Measure(Span& x, Span& y) const {
    const RectTransform* view = viewport.Get();
    if (!view) view = GetComponent<RectTransform>();
    const RectTransform* moving = content.Get();
    if (!view || !moving) return false;
    const Vector3 at = view->transform().position();
    const Rect v = view->rect();
    const Vector3 contentAt = moving->transform().position();
    const Rect c = moving->rect();
    x = {at.x + v.x, v.width, contentAt.x + c.x, c.width};
    y = {at.y + v.y, v.height, contentAt.y + c.y, c.height};
    return true;
}

Vector2 ScrollRect::MoveContent(Vector2 offset) {
    Span x{}, y{};
    if (!Measure(x, y)) return {};
    // The content's lower-left corner stays between the two ends: its first
    // edge at the viewport's, or its last edge at the viewport's last.
    auto along = [](bool on, const Span& s, float wanted) {
        if (!on || s.hidden() <= 0) return 0.0f;
        const float to = std::clamp(s.contentMin + wanted, s.viewMin - s.hidden(), s.viewMin);
        return to - s.contentMin;
    };
    const Vector2 applied{along(horizontal, x, offset.x), along(vertical, y, offset.y)};
    if (applied.x != 0 || applied.y != 0) {
        Transform& t = content.Get()->transform();
        const Vector3 p = t.position();
        t.SetPosition({p.x + applied.x, p.y + applied.y, p.z});
    }
    return applied;
}

void ScrollRect::ReadPositions() {
    Span x{}, y{};
    if (!Measure(x, y)) return;
    if (x.hidden() > 0) horizontalNormalizedPosition = std::clamp((x.viewMin - x.contentMin) / x.hidden(), 0.0f, 1.0f);
    if (y.hidden() > 0) verticalNormalizedPosition = std::clamp((y.viewMin - y.contentMin) / y.hidden(), 0.0f, 1.0f);
    appliedHorizontal_ = horizontalNormalizedPosition;
    appliedVertical_ = verticalNormalizedPosition;
}

void ScrollRect::ApplyPositions() {
    Span x{}, y{};
    if (!Measure(x, y)) return;
    horizontalNormalizedPosition = std::clamp(horizontalNormalizedPosition, 0.0f, 1.0f);
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition, 0.0f, 1.0f);
    // Aimed at the wanted corner; MoveContent keeps switched-off and fitting axes still.
    MoveContent({x.viewMin - horizontalNormalizedPosition * x.hidden() - x.contentMin,
                 y.viewMin - verticalNormalizedPosition * y.hidden() - y.contentMin});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    dragMoved_ = {};
    velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || eventData.pixelsPerUnit <= 0) return;
    const Vector2 moved = MoveContent(eventData.delta / eventData.pixelsPerUnit);
    dragMoved_ = dragMoved_ + moved;
    ReadPositions();
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    // Turned up, the wheel brings the top into view: the content moves down.
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    // A view that scrolls one way takes either wheel.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(delta * scrollSensitivity);
    ReadPositions();
}

void ScrollRect::OnLateUpdate() {
    // Without a content or a viewport there is nothing to move: the state stays as set.
    Span x{}, y{};
    if (!Measure(x, y)) return;
    if (verticalNormalizedPosition != appliedVertical_ || horizontalNormalizedPosition != appliedHorizontal_)
        ApplyPositions();
    const float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        if (inertia && dt > 0) {
            const Vector2 speed = dragMoved_ / dt;
            // Eased towards the drag's speed, so one jerky frame does not fling the content.
            velocity = velocity + (speed - velocity) * std::min(1.0f, dt * 10);
        }
        dragMoved_ = {};
    } else if (!inertia) {
        velocity = {};
    } else if ((velocity.x != 0 || velocity.y != 0) && dt > 0) {
        const Vector2 wanted = velocity * dt;
        const Vector2 moved = MoveContent(wanted);
        // An end reached (or an axis that does not move) stops that axis.
        if (std::abs(moved.x - wanted.x) > 1e-4f) velocity.x = 0;
        if (std::abs(moved.y - wanted.y) > 1e-4f) velocity.y = 0;
        velocity = velocity * std::pow(decelerationRate, dt);
        if (velocity.magnitude() < RestingSpeed) velocity = {};
    }
    ReadPositions();
}

}  // namespace engine
