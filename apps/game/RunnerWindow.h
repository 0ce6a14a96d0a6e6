#pragma once
// The runner's window, opened from the window module: a library beside the
// executable ("zintar_game_window.so") that holds the window
// (src/platform/window) and links SDL and its libraries. The runner loads it
// only when it opens a window, so a headless run never maps SDL, its image,
// font and sound libraries or the display's.
//
// The module carries no engine of its own: it uses the engine of the process
// that loads it (the optimised build's executable exports its symbols, the
// sanitizer build shares the engine's library), so there is one Engine, one
// Screen and one scene graph whichever build runs.
//
// Use: OpenRunnerWindow, then pass AfterFrame as the real-time runner's
// after-frame step and clock() as its clock, as with GameWindow. The module stays loaded for the rest
// of the process (a window's destructor and SDL's exit code live in it).
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/window/WindowOptions.h"

namespace Zintar::Runner {

class RunnerWindow {
public:
    virtual ~RunnerWindow() = default;
    // GameWindow::AfterFrame: draw, present, sound, then the window's events.
    virtual void AfterFrame() = 0;
    // The player closed the window.
    virtual bool closed() const = 0;
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Opens a web page in the desktop's browser; false when it did not open.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The real-time loop's clock while the window shows the game
    // (window::WindowClock: a resting game sleeps until the next input).
    virtual engine::Engine::RunClock& clock() = 0;
};

// The window, or null with the reason in `error`: the module missing or not
// loadable (the loader's own message), or the window's failure to open.
std::unique_ptr<RunnerWindow> OpenRunnerWindow(const engine::window::WindowOptions& options, std::string& error);

// The module's one entry, looked up by this name; `error` as above.
using OpenWindowEntry = RunnerWindow* (*)(const engine::window::WindowOptions& options, std::string& error);
inline constexpr const char* OpenWindowSymbol = "zintar_game_open_window";
inline constexpr const char* WindowModuleName = "zintar_game_window.so";

}  // namespace Zintar::Runner
