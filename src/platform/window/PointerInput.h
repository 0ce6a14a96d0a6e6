#pragma once
// The window's events as the engine's input: the left mouse button is one
// finger (id 0), Escape the device back button, closing the window the
// application's quit.
//
// Rules:
//   - each frame sees at most one change of the button: a press and its
//     release read by the same pump are given to two frames (Began in one,
//     Ended in the next), so a quick click is never lost; later events wait;
//   - while held, moves become one Moved touch per frame (the delta summed);
//     a move reported without the left button held is ignored then;
//     the mouse position and button are set alongside the touch;
//   - UI: the pointer-down picks the topmost raycast target (SceneDrawer),
//     and the current EventSystem, when a scene has one, is told whether the
//     pointer (and finger 0) went down over one, and again at the release;
//     a release over the same live object clicks it (UiPointer::Tap) inside
//     the next frame, at its Routines phase (the BeforeRoutines hook), so a
//     click runs in a frame as all game code does; that object reads as
//     pressed while held;
//   - drags: once the held pointer has moved DragThreshold pixels from where
//     it went down, and something above the pressed object takes drags
//     (UiPointer::DragReceiver), the drag begins on that receiver; each
//     frame's moves become one drag step, the release its end; a drag is no
//     click and shows nothing pressed;
//   - the wheel: each turn goes to the topmost raycast target under the
//     pointer where it turned (UiPointer::Scroll), a frame's turns over one
//     target summed, up positive whichever way the system flips it;
//   - UI events carry the target canvas's pixels per unit and are delivered
//     in the order they happened, at the same hook;
//   - other buttons and keys are ignored.
#include <SDL.h>

#include <deque>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EventData.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"

namespace engine::window {

class SceneDrawer;

class PointerInput {
public:
    explicit PointerInput(const SceneDrawer& drawer);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Queues one window event (outside a frame).
    void Take(const SDL_Event& event);
    // Gives the queued events to the next frame, as the rules above say.
    void ApplyForNextFrame(int outputHeight);
    // Whether the window was closed (the quit was requested of the engine).
    bool closeRequested() const { return closeRequested_; }
    // The UI object the finger holds down on; null when none or gone.
    const SceneObject* pressedObject() const { return pressed_.Get(); }

    // Pixels the held pointer moves before a drag begins.
    static constexpr float DragThreshold = 10;

private:
    enum class Kind { Click, BeginDrag, Drag, EndDrag, Scroll };
    struct Pending {
        Kind kind;
        Ref<SceneObject> target;
        PointerEventData data;
    };
    void Queue(Kind kind, SceneObject* target, Vector2 at, float pixelsPerUnit, Vector2 delta = {},
               Vector2 scroll = {});
    // The held pointer's drag, as far as it has come by now.
    void FollowDrag();
    void Deliver();

    const SceneDrawer* drawer_;
    std::deque<SDL_Event> queue_;
    bool down_ = false;
    Vector2 position_;
    Ref<SceneObject> pressed_;
    float pressScale_ = 1;
    Vector2 pressPosition_;
    // Who a drag from the pressed object would go to, and the drag under way.
    Ref<SceneObject> dragReceiver_;
    bool dragging_ = false;
    Vector2 dragPosition_;
    std::vector<Pending> pending_;
    bool closeRequested_ = false;
    Engine::HookId hook_ = 0;
};

}  // namespace engine::window
