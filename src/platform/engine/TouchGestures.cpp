/*
 * Turns presses into drag-end and short-tap events and passes them to subscribers. The detector
 * polls Input on each update, remembers where and when a press began, and classifies it on
 * release. Its result goes through the static Raise methods to one shared table of handlers.
 */
#include "platform/engine/TouchGestures.h"

#include <cmath>
#include <vector>

#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

struct Handlers {
    // One counter serves both maps, so an id belongs to a single subscription and Unsubscribe can
    // try both. Ids grow, so map order is subscription order.
    TouchGestures::Id next = 1;
    std::map<TouchGestures::Id, std::function<void(Vector2)>> drags, taps;
};

Handlers& State() {
    static Handlers handlers;
    return handlers;
}

void Raise(std::map<TouchGestures::Id, std::function<void(Vector2)>>& table, Vector2 value) {
    std::vector<TouchGestures::Id> ids;
    for (const auto& [id, handler] : table) ids.push_back(id);
    // Works from copied ids and looks each up again, because a handler may change the table.
    // Handlers added during the raise wait for the next one, and those removed before their turn
    // are skipped.
    for (auto id : ids) {
        auto it = table.find(id);
        if (it == table.end()) continue;
        // Copied so that a handler that unsubscribes itself does not destroy the function while it
        // runs.
        auto handler = it->second;
        handler(value);
    }
}

}  // namespace

TouchGestures::Id TouchGestures::SubscribeDragEnd(std::function<void(Vector2)> handler) {
    auto& s = State();
    s.drags[s.next] = std::move(handler);
    return s.next++;
}

TouchGestures::Id TouchGestures::SubscribeShortTap(std::function<void(Vector2)> handler) {
    auto& s = State();
    s.taps[s.next] = std::move(handler);
    return s.next++;
}

void TouchGestures::Unsubscribe(Id id) {
    State().drags.erase(id);
    State().taps.erase(id);
}

void TouchGestures::RaiseDragEnd(Vector2 delta) { Raise(State().drags, delta); }
void TouchGestures::RaiseShortTap(Vector2 position) { Raise(State().taps, position); }

void TouchGestures::ResetForTests() { State() = Handlers{}; }

namespace {

bool OverUi(int pointerId) {
    const EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverGameObject(pointerId);
}

}  // namespace

void TouchGestureDetector::OnUpdate() {
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            if (OverUi(touch.fingerId))
                pressed_ = false;
            else
                Begin(touch.position);
        }
        if (touch.phase == TouchPhase::Ended) End(touch.position);
        if (touch.phase == TouchPhase::Canceled) pressed_ = false;
        // While any touch exists the mouse is ignored, so one press is not handled twice.
        return;
    }
    const Vector3 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        if (OverUi(EventSystem::DefaultPointer))
            pressed_ = false;
        else
            Begin({mouse.x, mouse.y});
    }
    if (Input::GetMouseButtonUp(0)) End({mouse.x, mouse.y});
}

void TouchGestureDetector::Begin(Vector2 at) {
    pressed_ = true;
    start_ = at;
    // Real time keeps the tap limit independent of timeScale.
    startTime_ = Time::realtimeSinceStartup();
}

void TouchGestureDetector::End(Vector2 at) {
    // Not set when the press began over the UI or was cancelled, so the release raises nothing.
    if (!pressed_) return;
    pressed_ = false;
    const Vector2 delta{at.x - start_.x, at.y - start_.y};
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // With the default radius of 20, a move of (12, 16) measures exactly 20 and can still be a
    // tap; (30, 40) measures 50 and is a drag, however long it took.
    if (distance > tapRadius)
        TouchGestures::RaiseDragEnd(delta);
    else if (Time::realtimeSinceStartup() - startTime_ <= maxTapSeconds)
        TouchGestures::RaiseShortTap(at);
}

}  // namespace engine
