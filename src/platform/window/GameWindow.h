#pragma once
// The desktop window: one SDL window and renderer showing the engine's state
// after each frame and feeding its mouse, keys and close button to the next.
//
// With a sound folder it also plays the engine's audio sources (AudioOutput).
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
    // The engine's state into the back buffer.
    void Draw();
    void Present();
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
    std::unique_ptr<ArtLibrary> art_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<PointerInput> input_;
    std::unique_ptr<AudioOutput> audio_;
};

}  // namespace engine::window
