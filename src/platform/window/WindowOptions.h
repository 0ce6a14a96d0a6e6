#pragma once
// What a window is opened with (GameWindow::Open). Free of SDL, so a program
// that only names a window's options (the game runner, which opens its window
// from a module loaded at run time) compiles and links without SDL.
#include <filesystem>
#include <string>

namespace engine::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Zintar";
    // PNG pictures by sprite name; empty: every sprite is drawn as its shape.
    std::filesystem::path artFolder;
    // WAV sounds by clip name; empty: silent, no audio device is opened.
    std::filesystem::path soundFolder;
    // Wait for the display's refresh on present.
    bool vsync = true;
    // SDL's software renderer (tests, the benchmark); else an accelerated one
    // when there is one (the player's window), the software one when not.
    bool software = false;
};

}  // namespace engine::window
