#include "platform/window/PointerInput.h"

#include "platform/engine/EventData.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiPointer.h"
#include "platform/window/SceneDrawer.h"

namespace engine::window {

PointerInput::PointerInput(const SceneDrawer& drawer) : drawer_(&drawer) {
    hook_ = Engine::Instance().AddHook(FrameHook::BeforeRoutines, [this] { DeliverClick(); });
}

PointerInput::~PointerInput() {
    auto& engine = Engine::Instance();
    if (engine.HasHook(hook_)) engine.RemoveHook(hook_);
}

void PointerInput::Take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            Engine::Instance().Quit();
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                Engine::Instance().Quit();
            }
            return;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) queue_.push_back(event);
            return;
        case SDL_MOUSEMOTION:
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

void PointerInput::ApplyForNextFrame(int outputHeight) {
    auto toEngine = [&](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(outputHeight - y)}; };
    bool changed = false;
    bool moved = false;
    bool escape = false;
    Vector2 start = position_;
    std::optional<TouchPhase> phase;
    while (!queue_.empty()) {
        const SDL_Event& e = queue_.front();
        if (e.type == SDL_KEYDOWN) {
            escape = true;
        } else if (e.type == SDL_MOUSEMOTION) {
            position_ = toEngine(e.motion.x, e.motion.y);
            if (down_) moved = true;
        } else {
            const bool press = e.type == SDL_MOUSEBUTTONDOWN;
            if (press == down_) {  // a repeat of the state it is in
                queue_.pop_front();
                continue;
            }
            if (changed) break;  // the next frame's
            changed = true;
            position_ = toEngine(e.button.x, e.button.y);
            down_ = press;
            phase = press ? TouchPhase::Began : TouchPhase::Ended;
            SceneObject* target = drawer_->UiTargetAt(position_);
            if (press) {
                pressed_ = target;
            } else {
                SceneObject* held = pressed_.Get();
                if (held && held == target) {
                    click_ = held;
                    clickPosition_ = position_;
                }
                pressed_ = nullptr;
            }
        }
        queue_.pop_front();
    }
    if (escape) Input::PressKey(KeyCode::Escape);
    Input::SetMousePosition({position_.x, position_.y, 0});
    if (changed) Input::SetMouseButton(0, down_);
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

void PointerInput::DeliverClick() {
    SceneObject* target = click_.Get();
    click_ = nullptr;
    if (!target) return;
    PointerEventData data;
    data.pointerId = EventSystem::DefaultPointer;
    data.position = clickPosition_;
    UiPointer::Tap(*target, data);
}

}  // namespace engine::window
