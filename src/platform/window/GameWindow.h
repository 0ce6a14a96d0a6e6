#pragma once
// The desktop window: one SDL window and renderer showing the engine's state
// after each frame and feeding its mouse, keys and close button to the next.
//
// With a sound folder it also plays the engine's audio sources (AudioOutput).
//
// Only what changed is drawn and shown: a frame equal to the last one draws
// nothing and is not presented; otherwise only the changed areas are redrawn
// (SceneDrawer) and, in a software window, only they are copied to the
// screen. The picture is retained between frames: a software window's
// surface, an accelerated window's target texture (copied whole to the
// screen on a changed frame). An exposure, a resize or lost render targets
// redraw the whole frame.
//
// Use: Open it, pass AfterFrame as the real-time runner's after-frame step
// (Engine::RunOptions::afterFrame) with pacing on; the engine's frame order
// is the same as headless. While open, Screen is kept at the renderer's
// output size (also after a resize), so screen points, cameras and canvases
// agree with what is drawn. Closing the window requests Engine::Quit, which
// the runner turns into the quit notice (the saves a device makes).
//
// SDL is started with the first window and quit after the last is destroyed
// (its renderer, then the window, then SDL's libraries and the display), so
// no thread of SDL or of a GL driver outlives the windows; a window must be
// destroyed before the engine is reset. A software window never starts a GL
// driver: its surface is SDL's own, not a texture of an accelerated renderer.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/window/ArtLibrary.h"
#include "platform/window/AudioOutput.h"
#include "platform/window/PointerInput.h"
#include "platform/window/SceneDrawer.h"
#include "platform/window/WindowOptions.h"

namespace engine::window {

class GameWindow {
public:
    // The window, or null with the reason in `error` (no display, SDL failure).
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Draw, Present, the sound's Update, then PumpEvents.
    void AfterFrame();
    // The engine's state into the back buffer, redrawing what changed since
    // the last draw; whether anything did.
    bool Draw();
    // Shows what was drawn since the last present; nothing (and no present)
    // when nothing was. Whether it presented.
    bool Present();
    // The next draw redraws, and the next present shows, the whole frame.
    void RedrawAll() { drawer_->RedrawAll(); }
    // Waits until an event is queued for PumpEvents or `seconds` pass; whether
    // one came. The real-time loop's wait while nothing moves: never called
    // in stepped frames.
    bool WaitForEvent(double seconds);
    // Presents made; whether the last AfterFrame made one.
    long long presents() const { return presents_; }
    bool lastFramePresented() const { return lastFramePresented_; }
    // Events that made the next frame whole (the window exposed, shown, resized
    // or restored, the render targets lost): the X server sends them when it
    // likes, so a count of presents is only exact between two equal counts.
    long long wholeRedrawEvents() const { return wholeRedrawEvents_; }
    // Reads the window's events and gives them to the next frame.
    void PumpEvents();

    // A pixel of the drawn back buffer (before Present), SDL coordinates
    // (top-left origin); none outside the output or on a read failure.
    std::optional<Color32> ReadPixel(int x, int y) const;
    // The back buffer as a PNG file.
    bool SavePng(const std::filesystem::path& path) const;

    bool closed() const { return input_->closeRequested(); }
    int outputWidth() const;
    int outputHeight() const;
    SDL_Window* sdlWindow() const { return window_; }
    const SceneDrawer& drawer() const { return *drawer_; }
    // None without a sound folder.
    AudioOutput* audio() const { return audio_.get(); }

private:
    GameWindow() = default;
    void SyncScreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // An accelerated window's retained picture (a software one keeps its surface).
    SDL_Texture* canvas_ = nullptr;
    bool software_ = false;
    // Drawn and not yet shown (SDL pixels, merged).
    std::vector<SDL_Rect> unshown_;
    long long presents_ = 0;
    long long wholeRedrawEvents_ = 0;
    bool lastFramePresented_ = false;
    std::unique_ptr<ArtLibrary> art_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<PointerInput> input_;
    std::unique_ptr<AudioOutput> audio_;
};

}  // namespace engine::window
