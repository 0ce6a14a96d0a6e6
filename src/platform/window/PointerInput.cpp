/*
 * Turns SDL events into engine input in three steps: Take filters and queues them,
 * ApplyForNextFrame reduces the queue to one frame's mouse, touch and key state, and Deliver hands
 * the resulting UI events to their targets from the BeforeRoutines hook. UI hits are settled while
 * the queue is read, against the scene as it stands then, but handlers run later, so targets are
 * held as Refs and looked up again on delivery. Button changes drive the shared press and drag
 * state, and a second change in one pass stays queued with everything behind it.
 */
#include "platform/window/PointerInput.h"

#include "platform/engine/EventData.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiPointer.h"
#include "platform/window/SceneDrawer.h"

namespace engine::window {

PointerInput::PointerInput(const SceneDrawer& drawer) : drawer_(&drawer) {
    // The hook captures this object's address, so the destructor has to take it out again.
    hook_ = Engine::Instance().AddHook(FrameHook::BeforeRoutines, [this] { Deliver(); });
}

PointerInput::~PointerInput() {
    auto& engine = Engine::Instance();
    // The engine may no longer know the id, so it is asked before the hook is removed.
    if (engine.HasHook(hook_)) engine.RemoveHook(hook_);
}

void PointerInput::Take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            Engine::Instance().Quit();
            return;
        case SDL_WINDOWEVENT:
            // SDL by default follows the last window's close with SDL_QUIT, so one closing can
            // request the quit twice.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                Engine::Instance().Quit();
            }
            return;
        case SDL_KEYDOWN:
            // Key repeats of a held Escape are dropped, so holding it counts as one press.
            if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) queue_.push_back(event);
            return;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            queue_.push_back(event);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) queue_.push_back(event);
            return;
        default:
            return;
    }
}

// Merging looks at the newest pending event alone, so an event of another kind or target in
// between starts a new entry and the order is kept. Two drag steps of (3,0) and (2,1) become one
// of (5,1) at the later position.
void PointerInput::Queue(Kind kind, SceneObject* target, Vector2 at, float pixelsPerUnit, Vector2 delta,
                         Vector2 scroll) {
    // A frame's moves of one drag are one step, its turns over one target one scroll.
    if ((kind == Kind::Drag || kind == Kind::Scroll) && !pending_.empty() && pending_.back().kind == kind &&
        pending_.back().target.Get() == target) {
        pending_.back().data.delta += delta;
        pending_.back().data.scrollDelta += scroll;
        pending_.back().data.position = at;
        return;
    }
    Pending p{kind, Ref<SceneObject>(target), {}};
    p.data.pointerId = EventSystem::DefaultPointer;
    p.data.position = at;
    p.data.delta = delta;
    p.data.scrollDelta = scroll;
    p.data.pixelsPerUnit = pixelsPerUnit;
    pending_.push_back(std::move(p));
}

// Called after each accepted move and once more at the release. Pressed at (100,100), a move to
// (104,103) is 5 pixels and queues nothing; at (106,108) the distance is 10, so BeginDrag is
// queued at (100,100), then a Drag of (6,8).
void PointerInput::FollowDrag() {
    if (!down_) return;
    SceneObject* receiver = dragReceiver_.Get();
    if (!receiver) return;
    if (!dragging_) {
        if (Vector2::Distance(position_, pressPosition_) < DragThreshold) return;
        dragging_ = true;
        dragPosition_ = pressPosition_;
        // With nothing pressed any more, the release cannot become a click.
        pressed_ = nullptr;
        Queue(Kind::BeginDrag, receiver, pressPosition_, pressScale_);
    }
    const Vector2 delta{position_.x - dragPosition_.x, position_.y - dragPosition_.y};
    if (delta.x == 0 && delta.y == 0) return;
    dragPosition_ = position_;
    Queue(Kind::Drag, receiver, position_, pressScale_, delta);
}

void PointerInput::ApplyForNextFrame(int outputHeight) {
    // SDL counts y down from the top, the engine up from the bottom: in a 600 pixel high output
    // SDL's y 100 becomes 500.
    auto toEngine = [&](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(outputHeight - y)}; };
    bool changed = false;
    bool moved = false;
    bool escape = false;
    // Kept from before any event is read, so the touch's delta covers the whole frame's movement.
    Vector2 start = position_;
    std::optional<TouchPhase> phase;
    while (!queue_.empty()) {
        const SDL_Event& e = queue_.front();
        if (e.type == SDL_KEYDOWN) {
            escape = true;
        } else if (e.type == SDL_MOUSEWHEEL) {
            // Aimed where the pointer was as it turned: a move read after it
            // (the system's own report of the pointer, late under load) does
            // not take the turn elsewhere.
            const float turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const Vector2 wheel{e.wheel.preciseX * turn, e.wheel.preciseY * turn};
            position_ = toEngine(e.wheel.mouseX, e.wheel.mouseY);
            float scale = 1;
            if (wheel.x != 0 || wheel.y != 0)
                if (SceneObject* target = drawer_->UiTargetAt(position_, &scale))
                    Queue(Kind::Scroll, target, position_, scale, {}, wheel);
        } else if (e.type == SDL_MOUSEMOTION) {
            // While the finger is down only a move with the button held is the
            // finger's; the system also reports the pointer's place without it
            // (another window closing over this one, a late enter), and that
            // must not drag the held touch away.
            if (down_ && !(e.motion.state & SDL_BUTTON_LMASK)) {
                queue_.pop_front();
                continue;
            }
            position_ = toEngine(e.motion.x, e.motion.y);
            if (down_) {
                moved = true;
                FollowDrag();
            }
        } else {
            const bool press = e.type == SDL_MOUSEBUTTONDOWN;
            if (press == down_) {  // a repeat of the state it is in
                queue_.pop_front();
                continue;
            }
            // Breaking before the pop leaves this event at the front of the queue, where the next
            // call starts.
            if (changed) break;  // the next frame's
            changed = true;
            position_ = toEngine(e.button.x, e.button.y);
            // The release may lie beyond the last reported move. This last step must come while
            // down_ is still true, or FollowDrag returns at once.
            if (!press) FollowDrag();
            down_ = press;
            phase = press ? TouchPhase::Began : TouchPhase::Ended;
            float scale = 1;
            SceneObject* target = drawer_->UiTargetAt(position_, &scale);
            if (EventSystem* events = EventSystem::current()) {
                events->SetPointerOverGameObject(EventSystem::DefaultPointer, target != nullptr);
                events->SetPointerOverGameObject(0, target != nullptr);
            }
            if (press) {
                pressed_ = target;
                pressScale_ = scale;
                // The press point is the origin for the drag threshold, and the scale taken with
                // it goes with the whole drag, wherever the pointer ends.
                pressPosition_ = position_;
                dragReceiver_ = target ? UiPointer::DragReceiver(*target) : nullptr;
                dragging_ = false;
            } else {
                SceneObject* held = pressed_.Get();
                // A drag excludes a click even when its receiver is gone by now; then no end is
                // queued either.
                if (dragging_) {
                    if (SceneObject* receiver = dragReceiver_.Get())
                        Queue(Kind::EndDrag, receiver, position_, pressScale_);
                } else if (held && held == target) {
                    Queue(Kind::Click, held, position_, scale);
                }
                pressed_ = nullptr;
                dragReceiver_ = nullptr;
                dragging_ = false;
            }
        }
        queue_.pop_front();
    }
    if (escape) Input::PressKey(KeyCode::Escape);
    Input::SetMousePosition({position_.x, position_.y, 0});
    // The button is set in frames where it changed and otherwise left as it was.
    if (changed) Input::SetMouseButton(0, down_);
    // A press or release outranks movement, so a frame with both reports Began or Ended, not
    // Moved.
    if (!phase && moved) phase = TouchPhase::Moved;
    if (phase) {
        Touch touch;
        touch.fingerId = 0;
        touch.position = position_;
        touch.deltaPosition = *phase == TouchPhase::Began ? Vector2{} : Vector2{position_.x - start.x, position_.y - start.y};
        touch.phase = *phase;
        Input::SetTouches({touch});
    }
}

void PointerInput::Deliver() {
    // Taken first, so what the handlers do cannot disturb the walk.
    const std::vector<Pending> events = std::move(pending_);
    pending_.clear();
    for (const Pending& p : events) {
        SceneObject* target = p.target.Get();
        // An earlier handler in this walk may have destroyed the target; its event is then
        // dropped.
        if (!target) continue;
        switch (p.kind) {
            case Kind::Click: UiPointer::Tap(*target, p.data); break;
            case Kind::BeginDrag: UiPointer::BeginDrag(*target, p.data); break;
            case Kind::Drag: UiPointer::Drag(*target, p.data); break;
            case Kind::EndDrag: UiPointer::EndDrag(*target, p.data); break;
            case Kind::Scroll: UiPointer::Scroll(*target, p.data); break;
        }
    }
}

}  // namespace engine::window
