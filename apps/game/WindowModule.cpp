// The window module (zintar_game_window.so): the runner's window over
// GameWindow, handed out through one C entry the runner looks up at run time
// (RunnerWindow.h). Only this module links SDL.
#include <SDL.h>

#include <memory>
#include <string>
#include <type_traits>

#include "RunnerWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/window/WindowClock.h"

namespace {

class ModuleWindow final : public Zintar::Runner::RunnerWindow {
public:
    explicit ModuleWindow(std::unique_ptr<engine::window::GameWindow> window)
        : window_(std::move(window)), clock_(*window_) {}
    void AfterFrame() override { window_->AfterFrame(); }
    bool closed() const override { return window_->closed(); }
    int outputWidth() const override { return window_->outputWidth(); }
    int outputHeight() const override { return window_->outputHeight(); }
    bool OpenUrl(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
    engine::Engine::RunClock& clock() override { return clock_; }

private:
    std::unique_ptr<engine::window::GameWindow> window_;
    engine::window::WindowClock clock_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) Zintar::Runner::RunnerWindow* zintar_game_open_window(
    const engine::window::WindowOptions& options, std::string& error) {
    auto window = engine::window::GameWindow::Open(options, error);
    return window ? new ModuleWindow(std::move(window)) : nullptr;
}

// The runner looks the entry up by name: the two must agree.
static_assert(std::is_same_v<decltype(&zintar_game_open_window), Zintar::Runner::OpenWindowEntry>);
