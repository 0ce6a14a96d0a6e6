/*
 * Keeps scripted touches, buttons, mouse position and Escape in one shared state and answers reads
 * by frame number. Setters stamp a change with the frame it belongs to, through ChangeFrame; reads
 * compare that stamp with the current frame, through IsChangeFrame. Nothing has to run at the end
 * of a frame, as stamps simply fall behind the frame count.
 */
#include "platform/engine/Input.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

struct Button {
    bool held = false;
    // -1 means never changed, which IsChangeFrame rejects.
    std::int64_t changedFrame = -1;
};

struct InputState {
    std::vector<Touch> touches;
    // The touches as a later frame sees them, rebuilt at each read.
    std::vector<Touch> later;
    std::int64_t touchFrame = -1;
    std::array<Button, 3> buttons{};
    Vector3 mousePosition;
    std::int64_t escapeFrame = -1;
};

InputState& State() {
    static InputState state;
    return state;
}

// The frame that a change made now belongs to.
std::int64_t ChangeFrame() {
    // With a frame count of 10, a change made while idle is stamped 11, and one made during the
    // frame is stamped 10.
    return Engine::Instance().phase() == FramePhase::Idle ? Time::frameCount() + 1 : Time::frameCount();
}

// Whether the frame of a change is the one being read (or still to come).
bool IsChangeFrame(std::int64_t frame) {
    // A stamp of 11 reads true at counts 10 and 11 and false from 12 on.
    return frame >= 0 && Time::frameCount() <= frame;
}

Button& ButtonAt(int button) {
    if (button < 0 || button >= 3) throw std::out_of_range("no mouse button " + std::to_string(button));
    return State().buttons[static_cast<std::size_t>(button)];
}

}  // namespace

std::span<const Touch> Input::touches() {
    auto& s = State();
    if (IsChangeFrame(s.touchFrame)) return s.touches;
    // The set touches stay unmodified; clearing keeps the capacity, so repeated reads reuse the
    // storage.
    s.later.clear();
    for (Touch t : s.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        s.later.push_back(t);
    }
    return s.later;
}

int Input::touchCount() {
    return static_cast<int>(touches().size());
}

Touch Input::GetTouch(int index) {
    const std::span<const Touch> current = touches();
    if (index < 0 || index >= static_cast<int>(current.size()))
        throw std::out_of_range("no touch " + std::to_string(index) + " (there are " +
                                std::to_string(current.size()) + ")");
    return current[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    return ButtonAt(button).held;
}

bool Input::GetMouseButtonDown(int button) {
    const Button& b = ButtonAt(button);
    return b.held && IsChangeFrame(b.changedFrame);
}

bool Input::GetMouseButtonUp(int button) {
    const Button& b = ButtonAt(button);
    return !b.held && IsChangeFrame(b.changedFrame);
}

Vector3 Input::mousePosition() {
    return State().mousePosition;
}

void Input::SetTouches(std::vector<Touch> touches) {
    auto& s = State();
    s.touches = std::move(touches);
    s.touchFrame = ChangeFrame();
}

void Input::SetMouseButton(int button, bool pressed) {
    Button& b = ButtonAt(button);
    // Setting the same state again must not renew the stamp, or a held button would read as
    // pressed once more. A press and release stamped with the same frame leave only the release
    // visible.
    if (b.held == pressed) return;
    b.held = pressed;
    b.changedFrame = ChangeFrame();
}

void Input::SetMousePosition(Vector3 position) {
    State().mousePosition = position;
}

bool Input::GetKeyDown(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return IsChangeFrame(State().escapeFrame);
    }
    return false;
}

void Input::PressKey(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: State().escapeFrame = ChangeFrame(); break;
    }
}

void Input::ResetForTests() {
    State() = {};
}

}  // namespace engine
