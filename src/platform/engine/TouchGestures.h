#pragma once
// The touch-gesture package's stand-in: drag-end events carrying the drag's
// screen delta and short-tap events carrying the screen position, raised by
// the detector component from the first finger (or the left mouse button)
// and by tests directly.
//
// Detector rules: a press that ends within `maxTapSeconds` of real time and
// within `tapRadius` pixels of where it began is a short tap at the release
// point; a press that moved farther ends as a drag with the release point
// minus the press point; a press held longer without moving is neither.
// A press that begins over a UI element (the current EventSystem says the
// pointer, or the touch's finger, is over one) belongs to the UI: it is no
// gesture, so a tap on a button never also taps the world behind it.
// Handlers run inside the raise, in subscription order; a handler may
// unsubscribe (itself included) while raised.
#include <functional>
#include <map>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

class TouchGestures {
public:
    using Id = int;
    static Id SubscribeDragEnd(std::function<void(Vector2 delta)> handler);
    static Id SubscribeShortTap(std::function<void(Vector2 position)> handler);
    // Nothing for an unknown id.
    static void Unsubscribe(Id id);

    static void RaiseDragEnd(Vector2 delta);
    static void RaiseShortTap(Vector2 position);

    static void ResetForTests();
};

class TouchGestureDetector final : public CopyableComponent<TouchGestureDetector> {
public:
    float tapRadius = 20;
    float maxTapSeconds = 0.5f;

    TouchGestureDetector() = default;
    TouchGestureDetector(const TouchGestureDetector& other)
        : CopyableComponent(other), tapRadius(other.tapRadius), maxTapSeconds(other.maxTapSeconds) {}

protected:
    void OnUpdate() override;

private:
    void Begin(Vector2 at);
    void End(Vector2 at);

    bool pressed_ = false;
    Vector2 start_;
    float startTime_ = 0;
};

}  // namespace engine
